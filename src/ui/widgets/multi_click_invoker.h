#pragma once

#include "platform/ui_toolkit.h"

namespace Game {

// Fires OnClick only at the end of a run of quick clicks: validClickTimes clicks with at most
// validClickInterval seconds (unscaled time) between neighbours. A click that comes too late ends
// the run without starting a new one; the click after it starts the next run. With validClickTimes 1
// it never fires (the first click only opens the run). Takes pointer clicks on its object.
class MultiClickInvoker : public rt::Component, public rt::UIEventHandler {
public:
    rt::UIEvent<>& OnClick() { return onClick; }

    void OnPointerClick(rt::PointerEventData* eventData);

    bool HandlesEvent(rt::EventTriggerType kind) const override { return kind == rt::EventTriggerType::PointerClick; }
    void HandleEvent(rt::EventTriggerType kind, rt::PointerEventData* data) override;

    template <class V>
    void VisitFields(V& v) {
        v.Field("validClickTimes", validClickTimes);
        v.Field("validClickInterval", validClickInterval);
    }

    int validClickTimes = 2;
    float validClickInterval = 1.0f;  // s
    int clickCount = 0;
    float lastClickTime = 0.0f;  // unscaled s

private:
    rt::UIEvent<> onClick;
};

}  // namespace Game
