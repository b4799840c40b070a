#pragma once

#include <exception>
#include <string>

#include "platform/tasks.h"

namespace test {

// The message a finished task failed with, or "no error".
template <class T>
std::string ErrorOf(const rt::Task<T>& task) {
    try {
        task.Result();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace test
