/*
 * Turns a clock position into calls of the subclass hooks: OnStart once when the delay is over,
 * Play for each step, Release at the end. Advance, Complete and a driving sequence all come
 * through Goto, and every ending goes through Finish, which runs only while the state is Playing.
 */
#include "platform/tweening/tween_core.h"

#include <utility>

#include "platform/engine/time.h"
#include "platform/tasks/wait_condition.h"

namespace rt::detail {

TweenCore::TweenCore(double duration)
    : createdFrame(Time::frameCount()), duration_(duration < 0 ? 0 : duration) {}

void TweenCore::SetLink(Object* owner) {
    link_ = WeakRef<Object>(owner);
    linked_ = owner != nullptr;
}

void TweenCore::Advance(double seconds) {
    elapsed_ += seconds;
    Goto(elapsed_);
}

void TweenCore::Goto(double time) {
    if (state_ != State::Playing) return;
    if (IsLinkBroken()) {
        Kill();
        return;
    }
    if (stepping_) {
        // Complete() from the tween's own callback (or a sequence's callback): straight to the end.
        if (time - delay + kClockSlackSeconds >= Duration()) {
            Play(Duration(), true);
            if (state_ == State::Playing) Finish(State::Completed);
        }
        return;
    }
    // The slack lets a sum of frame times that falls a rounding error short still count as
    // reaching the delay.
    if (time + kClockSlackSeconds < delay) return;
    if (!started_) {
        started_ = true;
        OnStart();
    }
    const double duration = Duration();
    // With delay 0.5 and duration 1, time 0.75 plays 0.25, while time 1.6 plays exactly 1 and
    // completes.
    const bool atEnd = time - delay + kClockSlackSeconds >= duration;
    {
        SteppingScope scope(stepping_);
        Play(atEnd ? duration : time - delay, atEnd);
        // Play may already have killed or completed the tween, so the state is checked again here
        // and before Finish.
        if (state_ == State::Playing && onUpdate) onUpdate();
    }
    if (atEnd && state_ == State::Playing) Finish(State::Completed);
}

void TweenCore::Kill() {
    if (state_ == State::Playing) Finish(State::Killed);
}

rt::Task<void> TweenCore::WaitForEnd() {
    if (!ended_) {
        ended_.emplace();
        if (state_ != State::Playing) ended_->TrySetResult();
    }
    return ended_->Task();
}

void TweenCore::Finish(State state) {
    // Set before any callback runs, so a Kill or Complete made from inside onComplete finds the
    // tween ended and does nothing.
    state_ = state;
    // Moved out first: the callback may drop the last handle, and its captures go when it returns.
    std::function<void()> callback = state == State::Completed ? std::move(onComplete) : nullptr;
    onComplete = nullptr;
    onUpdate = nullptr;
    Release();
    if (ended_) ended_->TrySetResult();
    if (callback) callback();
}

}  // namespace rt::detail
