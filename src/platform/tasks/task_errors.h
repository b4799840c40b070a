#pragma once

#include <exception>
#include <functional>

namespace rt {

// Raised at a wait whose owner was destroyed while it waited. It unwinds the coroutine (no code after the
// wait runs, locals are destroyed) and travels on to whoever awaits that task, so a chain of tasks started
// by a dead object ends quietly. It is never handed to the unobserved-error handler.
class TaskCanceled : public std::exception {
public:
    const char* what() const noexcept override;
};

// Receives errors that nobody awaits: a forgotten (or dropped) task that fails, a faulted task dropped
// unobserved, and a frame routine that throws. Runs on the main thread, inside the task phase.
using UnobservedErrorHandler = std::function<void(std::exception_ptr)>;

// Replaces the one handler. The default reports the error's message as the engine hook error
// "Task: <message>" (the engine log, and the engine's hook-error observers). An empty handler restores it.
void SetUnobservedErrorHandler(UnobservedErrorHandler handler);

namespace detail {

// True when `error` is a TaskCanceled.
bool IsCancellation(const std::exception_ptr& error) noexcept;

// Hands `error` to the handler unless it is a cancellation. A handler that throws is logged, never
// propagated.
void ReportUnobservedError(const std::exception_ptr& error) noexcept;

}  // namespace detail

}  // namespace rt
