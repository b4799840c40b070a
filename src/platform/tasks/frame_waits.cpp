/*
 * Makes the awaitable waits and runs their life inside the scheduler. A factory checks its
 * arguments and wraps a condition; co_await then parks the wait, Poll tests it, and await_resume
 * turns the stored outcome into a normal return or an exception in the coroutine.
 */
#include "platform/tasks/frame_waits.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "platform/tasks/task_errors.h"
#include "platform/tasks/task_scheduler.h"

namespace rt {

namespace detail {

// scheduler_ is null unless await_suspend parked this wait, so one that was merely built or handed
// to a routine has nothing to undo.
FrameWait::~FrameWait() {
    if (scheduler_ != nullptr) scheduler_->Unpark(this);
}

void FrameWait::await_suspend(std::coroutine_handle<> awaiting) {
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (scheduler == nullptr) throw std::logic_error("NextFrame, Delay and WaitUntil need a running engine");
    // The wait may have been made in an earlier frame than the one that awaits it, so the frame is
    // taken afresh here.
    condition_.RestartFrame();
    awaiting_ = awaiting;
    scheduler_ = scheduler;
    scheduler->Park(this);
}

void FrameWait::await_resume() const {
    if (ownerGone_) throw TaskCanceled();
    if (error_) std::rethrow_exception(error_);
}

bool FrameWait::Poll() noexcept {
    // The owner is tested first, so a predicate that uses it is not called once it has gone.
    if (condition_.owner.IsGone()) {
        ownerGone_ = true;
        return true;
    }
    try {
        return condition_.IsDue();
    } catch (...) {
        // Kept for await_resume, because an exception can't leave this noexcept function;
        // returning true wakes the coroutine to receive it.
        error_ = std::current_exception();
        return true;
    }
}

}  // namespace detail

namespace {

detail::FrameWait Owned(detail::WaitCondition condition, TaskOwner owner) {
    condition.owner = std::move(owner);
    return detail::FrameWait(std::move(condition));
}

// Runs in the plain factory call, so an empty predicate throws there and not at the co_await.
detail::WaitCondition CheckedUntil(std::function<bool()> predicate) {
    if (!predicate) throw std::invalid_argument("WaitUntil needs a predicate");
    return detail::WaitCondition::Until(std::move(predicate));
}

detail::WaitCondition CheckedDelay(double seconds, bool realTime) {
    if (seconds < 0)
        throw std::invalid_argument(fmt::format("Delay does not allow a negative time: {0} s", seconds));
    return detail::WaitCondition::ForSeconds(seconds, realTime);
}

}  // namespace

detail::FrameWait NextFrame() {
    return detail::FrameWait(detail::WaitCondition::OneFrame());
}

detail::FrameWait NextFrame(TaskOwner owner) {
    return Owned(detail::WaitCondition::OneFrame(), std::move(owner));
}

detail::FrameWait WaitUntil(std::function<bool()> predicate) {
    return detail::FrameWait(CheckedUntil(std::move(predicate)));
}

detail::FrameWait WaitUntil(TaskOwner owner, std::function<bool()> predicate) {
    return Owned(CheckedUntil(std::move(predicate)), std::move(owner));
}

detail::FrameWait Delay(double seconds, bool realTime) {
    return detail::FrameWait(CheckedDelay(seconds, realTime));
}

detail::FrameWait Delay(TaskOwner owner, double seconds, bool realTime) {
    return Owned(CheckedDelay(seconds, realTime), std::move(owner));
}

}  // namespace rt
