#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace rt {

class Object;

// Rounding slack of clock comparisons (s): waits and tweens fed frame deltas like 1/60 s must not lose a
// frame because a float sum lands a hair below the duration.
inline constexpr double kClockSlackSeconds = 1e-6;

// Whom a wait belongs to. Once the owner is gone the wait ends the coroutine with TaskCanceled instead of
// resuming its code (and never tests its predicate again, which may read the owner). Scene objects count
// as gone once really destroyed (end of frame); shared objects once their last shared_ptr is released.
class TaskOwner {
public:
    TaskOwner() = default;
    TaskOwner(const Object* owner);  // NOLINT(google-explicit-constructor): a null object binds nothing
    template <class T>
    TaskOwner(const std::shared_ptr<T>& owner) : token_(owner), bound_(owner != nullptr) {}  // NOLINT
    template <class T>
    TaskOwner(const std::weak_ptr<T>& owner) : token_(owner), bound_(true) {}  // NOLINT

    bool IsBound() const { return bound_; }
    bool IsGone() const { return bound_ && token_.expired(); }

private:
    std::weak_ptr<const void> token_;
    bool bound_ = false;
};

namespace detail {

// What a suspended task or frame routine waits for. Tested once per task phase.
struct WaitCondition {
    enum class Kind { NextFrame, GameTime, RealTime, Predicate };

    // Due from the first task phase of a later frame than the current one.
    static WaitCondition OneFrame();
    // Due once `seconds` of game (scaled) or real (unscaled) time have passed since this call.
    static WaitCondition ForSeconds(double seconds, bool realTime);
    // Due when `predicate` answers true.
    static WaitCondition Until(std::function<bool()> predicate);

    // Pins a one-frame wait to the current frame (the frame it is awaited in).
    void RestartFrame();
    // Predicate errors propagate to the caller.
    bool IsDue() const;

    Kind kind = Kind::NextFrame;
    std::int64_t frame = 0;  // NextFrame: frame count when set
    double start = 0;        // GameTime / RealTime: clock reading when set (s)
    double seconds = 0;      // GameTime / RealTime: length of the wait (s)
    std::function<bool()> predicate;
    TaskOwner owner;
};

}  // namespace detail

}  // namespace rt
