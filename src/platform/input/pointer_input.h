#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/input/pointer_event_data.h"

namespace rt {

// Scroll comes from the mouse wheel, with its own record (pointer id kWheelPointerId), and only to
// listeners that asked for it.
enum class PointerPhase { Down, Move, Up, Scroll };

inline constexpr int kWheelPointerId = -1;

struct PointerEvent {
    PointerPhase phase;
    PointerEventData* data;  // valid during delivery; for Down and Move until the finger's Up
};

// The game's pointers. Sources (the window's mouse and touch events, the autopilot, a touch timeline)
// call Press/Move/Release; listeners (the UI event system, a level runner) receive each event at once,
// in the order they subscribed. A Press of a finger already down, or a Move/Release of one that is
// not, is ignored. Main thread only.
class PointerInput {
public:
    static PointerInput& Get();

    void Press(int pointerId, const Vector2& screenPosition);
    void Move(int pointerId, const Vector2& screenPosition);
    void Release(int pointerId, const Vector2& screenPosition);
    // A wheel turn of `delta` notches over the point (not a finger: nothing is pressed).
    void Scroll(const Vector2& screenPosition, const Vector2& delta);
    // Releases every finger that is down (focus loss, shutdown).
    void ReleaseAll();

    bool IsDown(int pointerId) const;
    int DownCount() const;

    using ListenerId = std::uint64_t;
    ListenerId AddListener(std::function<void(const PointerEvent&)> listener, bool wantsScroll = false);
    void RemoveListener(ListenerId id);

    // Drops fingers and listeners (tests, shutdown).
    void Reset();

private:
    struct Finger {
        std::unique_ptr<PointerEventData> data;
        bool down = false;
    };
    struct Listener {
        ListenerId id;
        std::function<void(const PointerEvent&)> call;
        bool wantsScroll = false;
        bool removed = false;  // swept once no delivery is under way
    };
    Finger* Find(int pointerId);
    void Deliver(PointerPhase phase, PointerEventData* data);
    void SweepListeners();

    std::vector<Finger> fingers_;
    PointerEventData wheel_;
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
    int delivering_ = 0;  // nesting depth of Deliver
};

}  // namespace rt
