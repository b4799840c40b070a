#pragma once

#include "platform/ui_toolkit.h"

namespace Game {

// Holds the sound a control's clicks are meant to play. Clicks reach it but play nothing yet: no
// screen asks for click sounds, so soundId stays unused until one does.
class ClickAudioPlayer : public rt::Component, public rt::UIEventHandler {
public:
    void OnPointerClick(rt::PointerEventData* /*eventData*/) {}

    bool HandlesEvent(rt::EventTriggerType kind) const override { return kind == rt::EventTriggerType::PointerClick; }
    void HandleEvent(rt::EventTriggerType kind, rt::PointerEventData* data) override {
        if (kind == rt::EventTriggerType::PointerClick) OnPointerClick(data);
    }

    template <class V>
    void VisitFields(V& v) {
        v.Field("soundId", soundId);
    }

    int soundId = 0;
};

}  // namespace Game
