/*
 * Records what a suspended coroutine waits for and tests it against the clock or a predicate. The
 * factories store the frame count or clock reading at the call, and IsDue compares later readings
 * with it.
 */
#include "platform/tasks/wait_condition.h"

#include <utility>

#include "platform/engine/object.h"
#include "platform/engine/time.h"

namespace rt {

TaskOwner::TaskOwner(const Object* owner) {
    // A null owner leaves bound_ false, so IsGone never answers true for it.
    if (owner == nullptr) return;
    token_ = owner->AliveToken();
    bound_ = true;
}

namespace detail {

WaitCondition WaitCondition::OneFrame() {
    WaitCondition wait;
    wait.kind = Kind::NextFrame;
    wait.frame = Time::frameCount();
    return wait;
}

WaitCondition WaitCondition::ForSeconds(double seconds, bool realTime) {
    WaitCondition wait;
    wait.kind = realTime ? Kind::RealTime : Kind::GameTime;
    wait.start = realTime ? Time::unscaledTime() : Time::time();
    wait.seconds = seconds;
    return wait;
}

WaitCondition WaitCondition::Until(std::function<bool()> predicate) {
    WaitCondition wait;
    wait.kind = Kind::Predicate;
    wait.predicate = std::move(predicate);
    return wait;
}

void WaitCondition::RestartFrame() {
    if (kind == Kind::NextFrame) frame = Time::frameCount();
}

bool WaitCondition::IsDue() const {
    switch (kind) {
        case Kind::NextFrame:
            // Strictly greater: a wait set in frame 10 is not due in frame 10 but is in frame 11.
            return Time::frameCount() > frame;
        case Kind::GameTime:
            // With seconds = 0.5 and 0.4999995 elapsed, the slack makes the sum 0.5000005, so the
            // wait ends now instead of a frame later.
            return Time::time() - start + kClockSlackSeconds >= seconds;
        case Kind::RealTime:
            return Time::unscaledTime() - start + kClockSlackSeconds >= seconds;
        case Kind::Predicate:
            return predicate();
    }
    return true;
}

}  // namespace detail

}  // namespace rt
