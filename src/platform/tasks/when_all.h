#pragma once

#include <concepts>
#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/tasks/task.h"

namespace rt {

// A task that completes when every given task has completed (they already run side by side: tasks are
// eager). When some failed it rethrows the first error in list order, after all of them have finished.
// The vector's tasks are taken over; the vector is left empty.
Task<void> WhenAll(std::vector<Task<void>>& tasks);
Task<void> WhenAll(std::vector<Task<void>>&& tasks);

template <class... Rest>
requires(std::same_as<Rest, Task<void>>&&...) Task<void> WhenAll(Task<void> first, Rest... rest) {
    std::vector<Task<void>> tasks;
    tasks.reserve(1 + sizeof...(rest));
    tasks.push_back(std::move(first));
    (tasks.push_back(std::move(rest)), ...);
    return WhenAll(std::move(tasks));
}

namespace detail {

template <class T>
Task<std::vector<T>> AwaitAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    std::exception_ptr firstError;
    for (Task<T>& task : tasks) {
        try {
            results.push_back(co_await task);
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
    co_return results;
}

}  // namespace detail

// As above, with the results in list order.
template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>>& tasks) {
    return detail::AwaitAll(std::exchange(tasks, {}));
}

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>>&& tasks) {
    return detail::AwaitAll(std::move(tasks));
}

}  // namespace rt
