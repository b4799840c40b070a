/*
 * Drives a frame routine from yield to yield. Each yield_value stores a wait in the promise,
 * StepIfDue tests that wait and calls Resume when it is over, and Stop or Finish frees the frame.
 * frame_ turning null marks the end, and resuming_ keeps the frame alive while its own body runs.
 */
#include "platform/tasks/routine.h"

#include "platform/engine/game_object.h"
#include "platform/tasks/routine_runner.h"
#include "platform/tasks/task_errors.h"

namespace rt {

namespace detail {

Routine RoutinePromise::get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

std::suspend_always RoutinePromise::yield_value(std::nullptr_t) noexcept {
    wait_ = WaitCondition::OneFrame();
    hasCurrent_ = false;
    return {};
}

std::suspend_always RoutinePromise::yield_value(WaitForSeconds wait) {
    wait_ = WaitCondition::ForSeconds(wait.seconds, false);
    hasCurrent_ = true;
    return {};
}

std::suspend_always RoutinePromise::yield_value(WaitForSecondsRealtime wait) {
    wait_ = WaitCondition::ForSeconds(wait.seconds, true);
    hasCurrent_ = true;
    return {};
}

std::suspend_always RoutinePromise::yield_value(FrameWait&& wait) {
    wait_ = wait.TakeCondition();
    wait_.RestartFrame();
    hasCurrent_ = wait_.kind != WaitCondition::Kind::NextFrame;
    return {};
}

RoutineState::~RoutineState() {
    if (frame_) frame_.destroy();
}

void RoutineState::Resume() {
    resuming_ = true;
    // An exception from the body doesn't come out here: the promise stores it and the frame ends
    // as done, so Finish can report it.
    frame_.resume();
    resuming_ = false;
    if (frame_.done() || stopRequested_) Finish();
}

void RoutineState::StepIfDue() {
    if (!frame_ || resuming_) return;
    // Also covers a runner that was disabled before its object went inactive (it got no OnDisable then).
    if (!runner_->gameObject()->activeInHierarchy()) {
        Stop();
        return;
    }
    RoutinePromise& promise = frame_.promise();
    if (promise.wait().owner.IsGone()) {
        Stop();
        return;
    }
    bool due = false;
    try {
        due = promise.wait().IsDue();
    } catch (...) {
        // The predicate failed outside the body, so the error is put in the promise by hand to
        // reach Finish the same way; the body is not resumed.
        promise.SetError(std::current_exception());
        Finish();
        return;
    }
    if (due) Resume();
}

void RoutineState::Stop() {
    if (!frame_) return;
    if (resuming_) {
        stopRequested_ = true;
        return;
    }
    // frame_ is cleared before the destroy, so a destructor in the frame that calls Stop again
    // finds nothing left to free.
    std::exchange(frame_, {}).destroy();
}

void RoutineState::Finish() {
    auto frame = std::exchange(frame_, {});
    // Copied out first, because the promise holding the error dies with the frame.
    std::exception_ptr error = frame.promise().error();
    frame.destroy();
    ReportUnobservedError(error);
}

}  // namespace detail

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (frame_) frame_.destroy();
        frame_ = std::exchange(other.frame_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (frame_) frame_.destroy();
}

}  // namespace rt
