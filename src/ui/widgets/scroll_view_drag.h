#pragma once

#include "platform/scene_loader/object_ref.h"
#include "platform/ui_toolkit.h"

namespace Game {

// Scrolls a content rectangle inside a viewport by drags and wheel turns that reach its object (put it
// on the viewport, beside a graphic that takes the hits). It moves only the content's anchored
// position, along one axis, kept within the content's extent: y from 0 (top) to content height -
// viewport height for a vertical list, x from 0 down to -(content width - viewport width) for a
// horizontal one. No inertia: the content stops when the finger does.
class ScrollViewDrag : public rt::Component, public rt::UIEventHandler {
public:
    bool HandlesEvent(rt::EventTriggerType kind) const override;
    void HandleEvent(rt::EventTriggerType kind, rt::PointerEventData* data) override;

    void SetRoots(rt::RectTransform* view, rt::RectTransform* scrolled) {
        viewport = view;
        content = scrolled;
    }
    // Moves the content by `units` along the axis (positive: towards the list's end), clamped.
    void ScrollBy(float units);

    template <class V>
    void VisitFields(V& v) {
        v.Field("viewport", viewport);
        v.Field("content", content);
        v.Field("horizontal", horizontal);
        v.Field("wheelStep", wheelStep);
    }

    bool horizontal = false;
    float wheelStep = 100.0f;  // content units per wheel notch

private:
    // Canvas units per screen pixel of the canvas the viewport is in.
    float UnitsPerPixel() const;

    rt::ObjectRef<rt::RectTransform> viewport;
    rt::ObjectRef<rt::RectTransform> content;
};

}  // namespace Game
