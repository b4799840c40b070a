#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace rt {

class TaskScheduler;

template <class T = void>
class Task;

namespace detail {

// What every task frame keeps, whatever its result. A frame is linked into the scheduler that was current
// when it began, so the scheduler can free the frames nobody owns when the engine goes.
class TaskPromiseBase {
public:
    TaskPromiseBase();
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase();

    // Eager: the body runs at the call, up to its first suspension.
    std::suspend_never initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) const noexcept {
            return static_cast<TaskPromiseBase&>(frame.promise()).OnFinished(frame);
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept;

    bool HasError() const { return error_ != nullptr; }
    bool IsCanceled() const { return canceled_; }

    // The owning Task lets go of the frame: a finished frame is freed (its error reported when nobody saw
    // it); a running one is detached and frees itself at its end, unless no scheduler can resume it anymore.
    void Abandon() noexcept;
    // One awaiter per task; a second co_await is a programming error.
    void BeginAwait();
    void SetContinuation(std::coroutine_handle<> awaiting) noexcept { continuation_ = awaiting; }
    // Rethrows the task's error, if any, and marks it seen.
    void RethrowIfFailed() const;

protected:
    void SetFrame(std::coroutine_handle<> frame) noexcept { frame_ = frame; }

private:
    friend class rt::TaskScheduler;

    std::coroutine_handle<> OnFinished(std::coroutine_handle<> frame) noexcept;

    std::coroutine_handle<> frame_;
    std::coroutine_handle<> continuation_;
    std::exception_ptr error_;
    bool canceled_ = false;
    bool detached_ = false;
    bool awaited_ = false;
    mutable bool observed_ = false;

    // The scheduler's intrusive list of live task frames.
    TaskScheduler* scheduler_ = nullptr;
    TaskPromiseBase* prev_ = nullptr;
    TaskPromiseBase* next_ = nullptr;
};

template <class T>
class TaskPromise final : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;
    void return_value(T value) { value_.emplace(std::move(value)); }
    T TakeResult() {
        RethrowIfFailed();
        return std::move(*value_);
    }
    const T& Result() const {
        RethrowIfFailed();
        return *value_;
    }

private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void TakeResult() const { RethrowIfFailed(); }
    void Result() const { RethrowIfFailed(); }
};

}  // namespace detail

// A coroutine task. Eager: calling the coroutine runs its body up to the first suspension, like a
// fire-and-forget async method. Awaitable by exactly one awaiter (`co_await task` gives the result or
// rethrows the error); when the task ends, its awaiter resumes at once (symmetric transfer).
// Dropping a task that still runs detaches it: it goes on, frees itself at its end, and an error it then
// raises goes to the unobserved-error handler. Dropping a finished task that failed unseen reports it too.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default;
    Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    ~Task() { Release(); }

    // Finished, with a result, an error or a cancellation. An empty (moved-from, forgotten) task answers
    // false.
    bool IsCompleted() const { return frame_ && frame_.done(); }
    bool IsFaulted() const { return IsCompleted() && frame_.promise().HasError() && !IsCanceled(); }
    bool IsCanceled() const { return IsCompleted() && frame_.promise().IsCanceled(); }

    // The result of a finished task (rethrows its error); std::logic_error while it still runs.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw std::logic_error("Task.Result: the task has not finished");
        return frame_.promise().Result();
    }

    // Detaches explicitly: the task runs on by itself; an error ending it goes to the unobserved-error
    // handler.
    void Forget() { Release(); }

    auto operator co_await() {
        if (!frame_) throw std::logic_error("co_await on an empty Task");
        frame_.promise().BeginAwait();
        return Awaiter{frame_};
    }

private:
    friend promise_type;

    struct Awaiter {
        std::coroutine_handle<promise_type> frame;
        bool await_ready() const noexcept { return frame.done(); }
        void await_suspend(std::coroutine_handle<> awaiting) const noexcept {
            frame.promise().SetContinuation(awaiting);
        }
        T await_resume() const { return frame.promise().TakeResult(); }
    };

    explicit Task(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
    void Release() noexcept {
        if (frame_) std::exchange(frame_, {}).promise().Abandon();
    }

    std::coroutine_handle<promise_type> frame_;
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    auto frame = std::coroutine_handle<TaskPromise>::from_promise(*this);
    SetFrame(frame);
    return Task<T>(frame);
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    auto frame = std::coroutine_handle<TaskPromise>::from_promise(*this);
    SetFrame(frame);
    return Task<void>(frame);
}

}  // namespace detail

}  // namespace rt
