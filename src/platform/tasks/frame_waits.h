#pragma once

#include <coroutine>
#include <exception>
#include <functional>

#include "platform/tasks/wait_condition.h"

namespace rt {

class TaskScheduler;

namespace detail {

// Awaiter of NextFrame, Delay and WaitUntil: parks the awaiting coroutine in the scheduler, which resumes
// it from the task phase once the condition holds. A frame destroyed while parked unparks itself.
class FrameWait {
public:
    explicit FrameWait(WaitCondition condition) : condition_(std::move(condition)) {}
    // Moves only before it is awaited (returning it from the factories).
    FrameWait(FrameWait&& other) noexcept : condition_(std::move(other.condition_)) {}
    FrameWait& operator=(FrameWait&&) = delete;
    ~FrameWait();

    bool await_ready() const noexcept { return false; }
    // Throws std::logic_error when no engine runs (nothing would ever resume the coroutine).
    void await_suspend(std::coroutine_handle<> awaiting);
    // Rethrows a predicate's error; raises TaskCanceled when the owner went while waiting.
    void await_resume() const;

    // For frame routines, which yield waits instead of awaiting them.
    WaitCondition TakeCondition() { return std::move(condition_); }

private:
    friend class rt::TaskScheduler;

    // Tests the condition; true when the coroutine should resume (its owner gone or its predicate failing
    // included).
    bool Poll() noexcept;

    WaitCondition condition_;
    std::coroutine_handle<> awaiting_;
    TaskScheduler* scheduler_ = nullptr;  // set while parked
    std::exception_ptr error_;
    bool ownerGone_ = false;
};

}  // namespace detail

// Resumes in the task phase of the next frame, never in the frame it was awaited in.
[[nodiscard]] detail::FrameWait NextFrame();
[[nodiscard]] detail::FrameWait NextFrame(TaskOwner owner);

// Tests `predicate` once per frame in the task phase, from the next task phase on; resumes when it holds.
// An error from the predicate is raised at the co_await.
// Make the wait a named local before awaiting it when the predicate is a lambda with captures:
// `auto ready = WaitUntil([state] { ... }); co_await ready;`. GCC 12 destroys a lambda converted to
// std::function inside a co_await expression twice (a heap use after free under AddressSanitizer).
[[nodiscard]] detail::FrameWait WaitUntil(std::function<bool()> predicate);
[[nodiscard]] detail::FrameWait WaitUntil(TaskOwner owner, std::function<bool()> predicate);

// Resumes in the first task phase at which `seconds` of game time (Time::time, stops at time scale 0) or,
// with `realTime`, of unscaled time have passed since this call. A negative time is an error
// (std::invalid_argument, raised by this call).
[[nodiscard]] detail::FrameWait Delay(double seconds, bool realTime = false);
[[nodiscard]] detail::FrameWait Delay(TaskOwner owner, double seconds, bool realTime = false);

}  // namespace rt
