/*
 * Finds the graphic under each pointer and sends the UI events that follow from its presses,
 * moves, releases and scrolls. OnPointer looks up the finger's record by the address of its data,
 * and the phase methods keep in that record what was entered, pressed, clickable and draggable, so
 * that later events reach the objects chosen at the press. Targets are held weakly and read again
 * before use, because handlers run in the middle of these methods and may change the scene.
 */
#include "platform/ui/event_system.h"

#include <glm/geometric.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_kind.h"
#include "platform/ui/graphic.h"

namespace rt {

namespace {

GameObject* ObjectOf(Graphic* graphic) {
    return graphic != nullptr ? graphic->gameObject() : nullptr;
}

}  // namespace

void EventSystem::OnEnable() {
    // The first one enabled stays current; a later one still listens to the pointers.
    if (current_.Get() == nullptr) current_ = this;
    listener_ = PointerInput::Get().AddListener([this](const PointerEvent& event) { OnPointer(event); }, true);
}

void EventSystem::OnDisable() {
    StopListening();
    if (current_.Get() == this) current_ = nullptr;
}

void EventSystem::OnDestroy() {
    StopListening();
}

// Runs on disable and again on destroy; listener_ at 0 means nothing is registered, so the second
// call removes nothing.
void EventSystem::StopListening() {
    if (listener_ != 0) PointerInput::Get().RemoveListener(listener_);
    listener_ = 0;
    if (delivering_ > 0) {
        // Phase methods further up the call stack still hold a Finger reference, which clearing
        // the deque now would leave dangling. OnPointer clears it when the outermost delivery
        // ends.
        forgetFingers_ = true;  // a handler switched the event system off: its finger is still in use
    } else {
        fingers_.clear();
    }
}

Graphic* EventSystem::RaycastTop(const Vector2& screenPoint) {
    Graphic* best = nullptr;
    const Canvas* bestCanvas = nullptr;
    for (Canvas* canvas : Canvas::All()) {
        // A canvas drawn below the best one found cannot cover it (on a tie the later canvas wins).
        if (bestCanvas != nullptr && UiDrawsBefore(canvas, bestCanvas)) continue;
        Vector2 point;
        if (!canvas->ScreenToCanvasPoint(screenPoint, point)) continue;
        const std::vector<Graphic*>& graphics = canvas->graphics();
        // Later graphics draw on top, so the walk runs backwards and the first hit is this
        // canvas's topmost. A canvas without a hit leaves the best from another one standing.
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* graphic = *it;
            if (graphic->raycastTarget() && graphic->isActiveAndEnabled() && graphic->ContainsCanvasPoint(point)) {
                best = graphic;
                bestCanvas = canvas;
                break;
            }
        }
    }
    return best;
}

// Records stay after the finger lifts and are reused when the same data address returns. A move
// without a press also gets one, so hovering works.
EventSystem::Finger& EventSystem::FingerOf(PointerEventData* data) {
    for (Finger& finger : fingers_) {
        if (finger.data == data) return finger;
    }
    Finger& added = fingers_.emplace_back();
    added.data = data;
    return added;
}

void EventSystem::OnPointer(const PointerEvent& event) {
    ++delivering_;
    if (event.phase == PointerPhase::Scroll) {
        Scroll(event.data);
    } else {
        Finger& finger = FingerOf(event.data);
        switch (event.phase) {
            case PointerPhase::Down: Down(finger); break;
            case PointerPhase::Move: Move(finger); break;
            case PointerPhase::Up: Up(finger); break;
            case PointerPhase::Scroll: break;
        }
    }
    if (--delivering_ == 0 && forgetFingers_) {
        fingers_.clear();
        forgetFingers_ = false;
    }
}

// Compares hit objects, not handlers: moving between two children of one handling parent sends
// that parent an exit and then an enter. The new object is stored before either event, so a nested
// call sees the current state.
void EventSystem::SetEntered(Finger& finger, GameObject* hit) {
    GameObject* old = finger.entered.Get();
    if (old == hit) return;
    finger.entered = hit;
    if (old != nullptr) ExecuteHierarchy(EventTriggerType::PointerExit, old, finger.data);
    if (hit != nullptr) ExecuteHierarchy(EventTriggerType::PointerEnter, hit, finger.data);
}

void EventSystem::Down(Finger& finger) {
    GameObject* hit = ObjectOf(RaycastTop(finger.data->position));
    SetEntered(finger, hit);
    finger.dragging = false;
    finger.eligibleForClick = true;
    finger.pressed = ExecuteHierarchy(EventTriggerType::PointerDown, hit, finger.data);
    // Clicks pair on their own handler: a child may take clicks while its parent takes downs and drags.
    finger.clickTarget = GetEventHandler(EventTriggerType::PointerClick, hit);
    GameObject* drag = GetEventHandler(EventTriggerType::Drag, hit);
    finger.dragTarget = drag;
    if (drag != nullptr) ExecuteHierarchy(EventTriggerType::InitializePotentialDrag, drag, finger.data);
}

void EventSystem::Move(Finger& finger) {
    PointerEventData* data = finger.data;
    SetEntered(finger, ObjectOf(RaycastTop(data->position)));
    GameObject* drag = finger.dragTarget.Get();
    if (drag == nullptr) return;
    // With the threshold at 10, going from (100, 100) to (106, 108) is a distance of exactly 10
    // and starts the drag. The same move then also sends the first Drag.
    if (!finger.dragging && glm::length(data->position - data->pressPosition) >= pixelDragThreshold_) {
        ExecuteHierarchy(EventTriggerType::BeginDrag, drag, data);
        finger.dragging = true;
        finger.eligibleForClick = false;
        // A drag taken by something else than what took the down releases that one now.
        if (GameObject* pressed = finger.pressed.Get(); pressed != nullptr && pressed != drag) {
            ExecuteHierarchy(EventTriggerType::PointerUp, pressed, data);
            // Cleared so that Up does not send a second PointerUp to it.
            finger.pressed = nullptr;
        }
    }
    if (finger.dragging) ExecuteHierarchy(EventTriggerType::Drag, drag, data);
}

// The order is pointer up, click, drop, end drag. Click and drop exclude each other, since
// starting a drag ends eligibility for a click.
void EventSystem::Up(Finger& finger) {
    PointerEventData* data = finger.data;
    GameObject* hit = ObjectOf(RaycastTop(data->position));
    if (GameObject* pressed = finger.pressed.Get()) ExecuteHierarchy(EventTriggerType::PointerUp, pressed, data);
    GameObject* clickTarget = finger.clickTarget.Get();
    // Handlers are compared rather than hit objects, so pressing a button's label and releasing on
    // its icon still clicks the button.
    if (clickTarget != nullptr && finger.eligibleForClick &&
        GetEventHandler(EventTriggerType::PointerClick, hit) == clickTarget) {
        ExecuteHierarchy(EventTriggerType::PointerClick, clickTarget, data);
    }
    if (finger.dragging) {
        ExecuteHierarchy(EventTriggerType::Drop, hit, data);
        // Fetched only after Drop has run, as its handler may have destroyed the dragged object.
        if (GameObject* drag = finger.dragTarget.Get()) ExecuteHierarchy(EventTriggerType::EndDrag, drag, data);
    }
    finger.pressed = nullptr;
    finger.clickTarget = nullptr;
    finger.dragTarget = nullptr;
    finger.dragging = false;
    finger.eligibleForClick = false;
    // A lifted finger hovers over nothing.
    SetEntered(finger, nullptr);
}

void EventSystem::Scroll(PointerEventData* data) {
    ExecuteHierarchy(EventTriggerType::Scroll, ObjectOf(RaycastTop(data->position)), data);
}

}  // namespace rt
