#pragma once

#include <algorithm>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/tasks/task.h"
#include "platform/tasks/task_scheduler.h"

namespace rt {

// The producer side of a task: completes once, with a result or an error; later completions are ignored.
// Copies share one completion, so a callback can capture it by value. Awaiters never resume inside
// TrySetResult/TrySetException: completing posts them to the task phase (TaskScheduler::Post), where they
// run later in the same frame when completed before it, else in the next frame's.
template <class T = void>
class CompletionSource {
public:
    CompletionSource() : state_(std::make_shared<State>()) {}

    template <class U = T>
    requires(!std::is_void_v<T> && std::is_convertible_v<U&&, T>) bool TrySetResult(U&& value) {
        if (state_->IsDone()) return false;
        state_->value.emplace(std::forward<U>(value));
        return Complete();
    }
    bool TrySetResult() requires std::is_void_v<T> {
        if (state_->IsDone()) return false;
        state_->value.emplace();
        return Complete();
    }
    // `error` must not be null.
    bool TrySetException(std::exception_ptr error) {
        if (!error) throw std::invalid_argument("CompletionSource.TrySetException needs an error");
        if (state_->IsDone()) return false;
        state_->error = std::move(error);
        return Complete();
    }

    bool IsCompleted() const { return state_->IsDone(); }

    // A task that completes with this source. Each call gives a new task (one awaiter each); a task asked
    // for after completion is already finished.
    rt::Task<T> Task() const { return Await(state_); }

private:
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State {
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiting;
        bool IsDone() const { return value.has_value() || error != nullptr; }
    };

    // Parks the task's frame on the state; a frame freed while parked takes itself off.
    struct StateAwaiter {
        explicit StateAwaiter(State* parkOn) : state(parkOn) {}
        StateAwaiter(const StateAwaiter&) = delete;
        StateAwaiter& operator=(const StateAwaiter&) = delete;
        ~StateAwaiter() {
            if (parked) std::erase(state->waiting, parked);
        }
        bool await_ready() const noexcept { return state->IsDone(); }
        void await_suspend(std::coroutine_handle<> awaiting) {
            state->waiting.push_back(awaiting);
            parked = awaiting;
        }
        T await_resume() {
            parked = {};
            if (state->error) std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>) return *state->value;
        }

        State* state;
        std::coroutine_handle<> parked;
    };

    static rt::Task<T> Await(std::shared_ptr<State> state) {
        if constexpr (std::is_void_v<T>) {
            co_await StateAwaiter(state.get());
        } else {
            co_return co_await StateAwaiter(state.get());
        }
    }

    bool Complete() {
        // Without an engine nothing could resume the awaiters; they stay suspended, owned by their tasks.
        TaskScheduler* scheduler = TaskScheduler::Current();
        for (std::coroutine_handle<> awaiting : state_->waiting) {
            if (scheduler != nullptr) scheduler->Post(awaiting);
        }
        state_->waiting.clear();
        return true;
    }

    std::shared_ptr<State> state_;
};

}  // namespace rt
