#pragma once

namespace rt {

class GameObject;
class PointerEventData;

// The pointer and navigation events UI objects can handle. The event system sends the pointer kinds
// itself (enter, exit, down, up, click, initialize potential drag, begin drag, drag, end drag, drop,
// scroll); the navigation kinds (select, deselect, move, update selected, submit, cancel) reach
// handlers only through ExecuteHierarchy.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

inline constexpr int kEventTriggerTypeCount = 17;

// A component that reacts to some event kinds. `data` is the pointer's record for pointer kinds (its
// address is the finger's identity from its down to its up) and null for navigation kinds sent
// without one. Handlers run on the main thread, in the frame's input phase when the event system
// sends them.
class UIEventHandler {
public:
    virtual ~UIEventHandler() = default;
    virtual bool HandlesEvent(EventTriggerType kind) const = 0;
    virtual void HandleEvent(EventTriggerType kind, PointerEventData* data) = 0;
};

// Sends the event to the first handler of that kind on `target` or, failing that, on its nearest
// ancestor with one; all handlers of that kind on that one object run, in component order. Returns
// the object that handled it, or null when none did. Inactive objects and disabled components do not
// handle events.
GameObject* ExecuteHierarchy(EventTriggerType kind, GameObject* target, PointerEventData* data);

// The object ExecuteHierarchy would send `kind` to, without sending it.
GameObject* GetEventHandler(EventTriggerType kind, GameObject* target);

}  // namespace rt
