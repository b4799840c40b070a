#pragma once

#include <cstdint>
#include <deque>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/input/pointer_input.h"

namespace rt {

class Graphic;

// Turns the game's pointers into UI events. It listens to rt::PointerInput, whose sources report
// fingers in the frame's input phase, and delivers each event at once, through ExecuteHierarchy (the
// hit object, or its nearest ancestor that handles the kind), with the finger's own
// PointerEventData (one per finger, so its address pairs that finger's down and up):
//   down   enter, pointer down, initialize potential drag
//   move   exit/enter when the hit object changes; begin drag once the finger has moved
//          pixelDragThreshold pixels from its press (a drag ends the chance of a click), then drag
//   up     pointer up to what took the down; click when what takes clicks at the release point is
//          what took them where the finger went down, and no drag began; drop and end drag after a
//          drag; exit
//   wheel  scroll, to what is under the pointer
// Hits: the topmost active, enabled, raycast-target graphic whose rectangle holds the point, canvases
// by sorting order (then plane distance, nearer on top), graphics by hierarchy order (later on top).
// One event system is current while enabled.
class EventSystem : public Component {
public:
    static EventSystem* Current() { return current_.Get(); }

    // Pixels a finger must move from its press before a drag begins.
    float pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(float pixels) { pixelDragThreshold_ = pixels; }

    // The topmost graphic at a screen point (pixels, origin bottom left), or null.
    static Graphic* RaycastTop(const Vector2& screenPoint);

    template <class V>
    void VisitFields(V& v) {
        v.Field("pixelDragThreshold", pixelDragThreshold_);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Finger {
        PointerEventData* data = nullptr;
        WeakRef<GameObject> entered;  // the hit object the finger is over
        WeakRef<GameObject> pressed;  // what took the down
        WeakRef<GameObject> clickTarget;  // what takes clicks where the finger went down
        WeakRef<GameObject> dragTarget;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    void OnPointer(const PointerEvent& event);
    Finger& FingerOf(PointerEventData* data);
    void Down(Finger& finger);
    void Move(Finger& finger);
    void Up(Finger& finger);
    void Scroll(PointerEventData* data);
    // Sends exit to the old object and enter to the new one when the finger's hit changed.
    void SetEntered(Finger& finger, GameObject* hit);
    void StopListening();

    static inline WeakRef<EventSystem> current_;
    float pixelDragThreshold_ = 10.0f;
    // A deque: a handler may press another finger while one is handled, and references must hold.
    std::deque<Finger> fingers_;
    PointerInput::ListenerId listener_ = 0;
    int delivering_ = 0;         // nesting depth of OnPointer
    bool forgetFingers_ = false;  // stopped during a delivery: forget the fingers once it is over
};

}  // namespace rt
