/*
 * Sorts out errors that no awaiter received. Cancellations are dropped; anything else goes to the
 * installed handler or, when there is none, to the running engine as a hook error, with the log as
 * fallback when no engine runs.
 */
#include "platform/tasks/task_errors.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "platform/engine/engine_log.h"
#include "platform/engine/engine_loop.h"

namespace rt {

namespace {

// A function-local static is built at its first use, so a handler can be set even during static
// initialisation.
UnobservedErrorHandler& CustomHandler() {
    static UnobservedErrorHandler handler;
    return handler;
}

std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void ReportToEngine(const std::exception_ptr& error) {
    std::string message = MessageOf(error);
    if (Engine* engine = Engine::Current()) {
        engine->ReportHookError("Task", message);
    } else {
        EngineLog().error(fmt::format("Task: {0}", message));
    }
}

}  // namespace

const char* TaskCanceled::what() const noexcept {
    return "the task's owner was destroyed while it waited";
}

void SetUnobservedErrorHandler(UnobservedErrorHandler handler) {
    CustomHandler() = std::move(handler);
}

namespace detail {

bool IsCancellation(const std::exception_ptr& error) noexcept {
    if (!error) return false;
    try {
        // An exception_ptr doesn't reveal its type, so it is rethrown and caught here; classes
        // derived from TaskCanceled match too.
        std::rethrow_exception(error);
    } catch (const TaskCanceled&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ReportUnobservedError(const std::exception_ptr& error) noexcept {
    if (!error || IsCancellation(error)) return;
    // The function is noexcept, so an exception leaving the handler would end the program; both
    // catch clauses turn it into a log line.
    try {
        // A copy: the handler may replace itself while it runs.
        if (UnobservedErrorHandler handler = CustomHandler()) {
            handler(error);
        } else {
            ReportToEngine(error);
        }
    } catch (const std::exception& e) {
        EngineLog().error(fmt::format("the unobserved-error handler failed: {0}", e.what()));
    } catch (...) {
        EngineLog().error("the unobserved-error handler failed");
    }
}

}  // namespace detail

}  // namespace rt
