#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/tasks/frame_waits.h"
#include "platform/tasks/wait_condition.h"

namespace rt {

class RoutineRunner;
class Routine;

// Yielded by a frame routine: resume once this much game (scaled) time has passed (s).
struct WaitForSeconds {
    float seconds;
};

// Yielded by a frame routine: resume once this much unscaled time has passed (s).
struct WaitForSecondsRealtime {
    float seconds;
};

namespace detail {

class RoutinePromise {
public:
    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }  // runs when started on a runner
    std::suspend_always final_suspend() const noexcept { return {}; }    // the runner frees the frame
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error_ = std::current_exception(); }

    // `co_yield nullptr`: one frame; the current value is absent.
    std::suspend_always yield_value(std::nullptr_t) noexcept;
    std::suspend_always yield_value(WaitForSeconds wait);
    std::suspend_always yield_value(WaitForSecondsRealtime wait);
    // `co_yield WaitUntil(...)`, `co_yield Delay(...)`, `co_yield NextFrame()`; an owner that goes stops
    // the routine quietly.
    std::suspend_always yield_value(FrameWait&& wait);

    // Routines wait by yielding; awaiting inside one is not supported.
    template <class U>
    void await_transform(U&&) = delete;

    const WaitCondition& wait() const { return wait_; }
    bool hasCurrent() const { return hasCurrent_; }
    const std::exception_ptr& error() const { return error_; }
    void SetError(std::exception_ptr error) { error_ = std::move(error); }

private:
    WaitCondition wait_;
    bool hasCurrent_ = false;
    std::exception_ptr error_;
};

// A started routine, shared by its runner's scheduler entry and the handles.
class RoutineState {
public:
    RoutineState(std::coroutine_handle<RoutinePromise> frame, RoutineRunner* runner)
        : frame_(frame), runner_(runner) {}
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState();

    bool IsRunning() const { return frame_ && !stopRequested_; }
    bool HasCurrent() const { return IsRunning() && frame_.promise().hasCurrent(); }
    RoutineRunner* runner() const { return runner_; }

    // Runs the body to its next yield (or its end).
    void Resume();
    // The task phase's once-per-frame step: stops the routine when its runner's object went inactive or
    // its wait's owner is gone; resumes it when its wait is over.
    void StepIfDue();
    // Ends the routine without resuming it; its frame is freed now, or right after its next yield when
    // the body is running (a routine stopping itself or its caller).
    void Stop();

private:
    void Finish();

    std::coroutine_handle<RoutinePromise> frame_;  // null once finished or stopped
    RoutineRunner* runner_;
    bool resuming_ = false;
    bool stopRequested_ = false;
};

}  // namespace detail

// A resumable procedure run once per frame by a RoutineRunner:
//     Routine Fly() { co_yield nullptr; /* next frame */ co_yield WaitForSeconds{0.5f}; }
// Owns its frame until started; a routine dropped before it starts never runs.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // Holds a body not yet started.
    explicit operator bool() const { return static_cast<bool>(frame_); }

private:
    friend class detail::RoutinePromise;
    friend class RoutineRunner;

    explicit Routine(std::coroutine_handle<promise_type> frame) : frame_(frame) {}

    std::coroutine_handle<promise_type> frame_;
};

// Names a started routine; copies name the same one. Null when default-made or when starting gave nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const { return state_ && state_->IsRunning(); }
    // The routine's current value (its last yield) is present: false before it starts, after a plain
    // one-frame yield (nullptr, NextFrame) and once it finished or was stopped.
    bool HasCurrent() const { return state_ && state_->HasCurrent(); }

    explicit operator bool() const { return state_ != nullptr; }
    bool operator==(const RoutineHandle& other) const { return state_ == other.state_; }

    std::size_t Hash() const { return std::hash<const detail::RoutineState*>()(state_.get()); }

private:
    friend class RoutineRunner;

    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::RoutineState> state_;
};

}  // namespace rt

template <>
struct std::hash<rt::RoutineHandle> {
    std::size_t operator()(const rt::RoutineHandle& handle) const noexcept { return handle.Hash(); }
};
