/*
 * Turns press, move, release and wheel calls into events that reach the subscribed listeners
 * before the call returns. An accepted finger call updates the record kept for its pointer id,
 * then hands it to Deliver, which walks the listeners. Finger records sit behind unique_ptr, so
 * their addresses hold while the vector grows. Listeners may call back in, so the delivery depth
 * decides when removed listeners are erased.
 */
#include "platform/input/pointer_input.h"

#include <algorithm>

#include "platform/engine/time.h"

namespace rt {

PointerInput& PointerInput::Get() {
    static PointerInput input;
    return input;
}

// Finds released fingers too, so callers check `down` themselves. The pointer goes stale once
// fingers_ grows or is cleared.
PointerInput::Finger* PointerInput::Find(int pointerId) {
    for (Finger& finger : fingers_) {
        if (finger.data->pointerId == pointerId) return &finger;
    }
    return nullptr;
}

void PointerInput::Press(int pointerId, const Vector2& screenPosition) {
    Finger* finger = Find(pointerId);
    if (finger == nullptr) {
        // A finger's record lives on after its release and serves its next press: no allocation per touch.
        fingers_.push_back(Finger{std::make_unique<PointerEventData>(), false});
        finger = &fingers_.back();
        finger->data->pointerId = pointerId;
    } else if (finger->down) {
        return;
    }
    // Refers to the heap record, not the vector element, which moves if a listener's press of
    // another finger grows the vector.
    PointerEventData& data = *finger->data;
    data.position = screenPosition;
    data.pressPosition = screenPosition;
    data.delta = Vector2{0, 0};
    data.pressTime = Time::unscaledTime();
    // Set before delivery, so a listener sees the finger as down and a nested Press of the same id
    // returns early.
    finger->down = true;
    Deliver(PointerPhase::Down, &data);
}

void PointerInput::Move(int pointerId, const Vector2& screenPosition) {
    Finger* finger = Find(pointerId);
    if (finger == nullptr || !finger->down) return;
    PointerEventData& data = *finger->data;
    // Must come before position is overwritten: going from (100, 200) to (103, 198) gives a delta
    // of (3, -2).
    data.delta = screenPosition - data.position;
    data.position = screenPosition;
    Deliver(PointerPhase::Move, &data);
}

void PointerInput::Release(int pointerId, const Vector2& screenPosition) {
    Finger* finger = Find(pointerId);
    if (finger == nullptr || !finger->down) return;
    PointerEventData& data = *finger->data;
    data.delta = screenPosition - data.position;
    data.position = screenPosition;
    // Up before delivery, so a listener asking IsDown sees the finger lifted.
    finger->down = false;
    Deliver(PointerPhase::Up, &data);
}

void PointerInput::Scroll(const Vector2& screenPosition, const Vector2& delta) {
    wheel_.pointerId = kWheelPointerId;
    // Movement since the previous wheel event; the first one measures from (0, 0).
    wheel_.delta = screenPosition - wheel_.position;
    wheel_.position = screenPosition;
    wheel_.pressPosition = screenPosition;
    wheel_.scrollDelta = delta;
    Deliver(PointerPhase::Scroll, &wheel_);
}

void PointerInput::ReleaseAll() {
    // By index: a listener may press a new finger while we walk.
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        // Passing the finger's own last position gives the Up event a zero delta.
        if (fingers_[i].down) Release(fingers_[i].data->pointerId, fingers_[i].data->position);
    }
}

bool PointerInput::IsDown(int pointerId) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [pointerId](const Finger& f) { return f.down && f.data->pointerId == pointerId; });
}

int PointerInput::DownCount() const {
    return static_cast<int>(
        std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down; }));
}

PointerInput::ListenerId PointerInput::AddListener(std::function<void(const PointerEvent&)> listener,
                                                  bool wantsScroll) {
    // Ids keep counting up, through Reset too, so an old id cannot remove a newer listener.
    ListenerId id = nextId_++;
    listeners_.push_back(Listener{id, std::move(listener), wantsScroll, false});
    return id;
}

void PointerInput::RemoveListener(ListenerId id) {
    // Marked and swept after delivery, so a listener may remove itself (or another) while called.
    for (Listener& listener : listeners_) {
        if (listener.id == id) listener.removed = true;
    }
    if (delivering_ == 0) SweepListeners();
}

void PointerInput::Reset() {
    // The records are freed at once, even during a delivery, whereas listeners are then only
    // marked.
    fingers_.clear();
    for (Listener& listener : listeners_) listener.removed = true;
    if (delivering_ == 0) SweepListeners();
}

void PointerInput::SweepListeners() {
    std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

void PointerInput::Deliver(PointerPhase phase, PointerEventData* data) {
    PointerEvent event{phase, data};
    ++delivering_;
    // Listeners added during delivery hear from the next event on.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
        const Listener& listener = listeners_[i];
        if (listener.removed || (phase == PointerPhase::Scroll && !listener.wantsScroll)) continue;
        listener.call(event);
    }
    // Only the outermost delivery sweeps: erasing in a nested one would shift entries under the
    // outer loop's index.
    if (--delivering_ == 0) SweepListeners();
}

}  // namespace rt
