/*
 * Awaits a list of tasks in order inside one coroutine and holds back the first error until the
 * last task has finished.
 */
#include "platform/tasks/when_all.h"

namespace rt {

namespace {

// By value, so the coroutine's frame owns the tasks while it is suspended.
Task<void> AwaitAll(std::vector<Task<void>> tasks) {
    std::exception_ptr firstError;
    for (Task<void>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

}  // namespace

Task<void> WhenAll(std::vector<Task<void>>& tasks) {
    return AwaitAll(std::exchange(tasks, {}));
}

Task<void> WhenAll(std::vector<Task<void>>&& tasks) {
    return AwaitAll(std::move(tasks));
}

}  // namespace rt
