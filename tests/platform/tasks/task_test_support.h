#pragma once

#include <exception>
#include <string>
#include <vector>

#include "platform/tasks.h"
#include "support/test_world.h"

namespace test {

// A TestWorld whose unobserved task errors are collected as messages instead of logged (TestWorld puts the
// default handler back between tests).
class TaskWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        rt::SetUnobservedErrorHandler(
            [this](std::exception_ptr error) { unobserved.push_back(MessageOf(error)); });
    }

    static std::string MessageOf(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    std::vector<std::string> unobserved;
};

using PhaseLog = std::vector<std::string>;

// Logs Update and LateUpdate, so a log shows where in the frame coroutines resumed.
class PhaseRecorder : public rt::Component {
public:
    PhaseLog* log = nullptr;

protected:
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
};

// Sets a flag when destroyed: proves a coroutine frame was freed.
struct FrameSentinel {
    bool* freed;
    explicit FrameSentinel(bool* flag) : freed(flag) {}
    FrameSentinel(const FrameSentinel&) = delete;
    FrameSentinel& operator=(const FrameSentinel&) = delete;
    ~FrameSentinel() { *freed = true; }
};

}  // namespace test
