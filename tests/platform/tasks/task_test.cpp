/*
 * Covers the Task coroutine type and CompletionSource, which completes a task by hand. A task's
 * body runs at the call up to its first unfinished wait; completing a source only queues the
 * awaiter, which continues in the next task phase. Errors travel to whoever awaits the task or
 * reads its result, and otherwise to the unobserved handler, whose messages the tests collect in a
 * list. The last tests combine several tasks with WhenAll and check its timing, its order and the
 * error it passes on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tasks.h"
#include "task_test_support.h"

namespace {

using Log = test::PhaseLog;
using test::PhaseRecorder;

// Completes a source from its Update on the frame given.
class CompleteInUpdate : public rt::Component {
public:
    // Copies of a source share one state: the test hands a copy to a task, and completing this
    // member resumes that task.
    rt::CompletionSource<int> source;
    std::int64_t frame = 0;

protected:
    void Update() override {
        if (rt::Time::frameCount() == frame) source.TrySetResult(7);
    }
};

class TaskTest : public test::TaskWorld {
protected:
    PhaseRecorder* Recorder(Log* log) {
        auto* recorder = Spawn("Recorder")->AddComponent<PhaseRecorder>();
        recorder->log = log;
        return recorder;
    }
};

// Returning twice the value lets the log tell the inner result from the outer one, such as 21 and
// 42.
rt::Task<int> Doubled(rt::CompletionSource<int> source, Log* log) {
    log->push_back("inner start");
    int value = co_await source.Task();
    log->push_back("inner got " + std::to_string(value));
    co_return value * 2;
}

rt::Task<void> AwaitDoubled(rt::CompletionSource<int> source, Log* log) {
    log->push_back("outer start");
    int value = co_await Doubled(source, log);
    log->push_back("outer got " + std::to_string(value));
}

TEST_F(TaskTest, EagerTasksResumeTheirAwaiterInTheTaskPhaseNeverInsideTheCompletion) {
    Log log;
    rt::CompletionSource<int> source;
    rt::Task<void> task = AwaitDoubled(source, &log);
    EXPECT_EQ(log, (Log{"outer start", "inner start"})) << "the bodies ran at the call, up to the wait";
    EXPECT_FALSE(task.IsCompleted());

    // The first completion wins. The later value and the later exception both return false and
    // leave the result at 21.
    EXPECT_TRUE(source.TrySetResult(21));
    EXPECT_FALSE(source.TrySetResult(5)) << "a second completion is ignored";
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_EQ(log.size(), 2u) << "completing only posts the awaiter";

    // The recorder is added only now; its Update and LateUpdate entries show that both tasks
    // resume between them.
    Recorder(&log);
    Step();
    // The inner task ends and hands over straight to its awaiter, within the same task phase.
    EXPECT_EQ(log,
              (Log{"outer start", "inner start", "Update", "inner got 21", "outer got 42", "LateUpdate"}));
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
}

TEST_F(TaskTest, CompletionDuringUpdateResumesInThatFramesTaskPhase) {
    auto* completer = Spawn("Completer")->AddComponent<CompleteInUpdate>();
    completer->frame = 3;
    Log log;
    rt::Task<void> task = AwaitDoubled(completer->source, &log);
    // Clearing drops the two start entries written at the call, leaving only what the frames add.
    log.clear();
    Recorder(&log);

    Step(2);
    EXPECT_FALSE(task.IsCompleted());
    // The source completes in the Update of frame 3, ahead of that frame's task phase, so the
    // awaiter continues without losing a frame.
    Step();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(log, (Log{"Update", "LateUpdate", "Update", "LateUpdate", "Update", "inner got 7",
                        "outer got 14", "LateUpdate"}));
}

TEST_F(TaskTest, ATaskAskedForAfterCompletionIsAlreadyFinished) {
    rt::CompletionSource<std::string> source;
    // The result is stored before a task exists, and the task made afterwards finds it without a
    // step.
    source.TrySetResult("ready");
    rt::Task<std::string> task = source.Task();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), "ready");

    rt::CompletionSource<> failed;
    failed.TrySetException(std::make_exception_ptr(std::runtime_error("load failed")));
    rt::Task<void> failedTask = failed.Task();
    EXPECT_TRUE(failedTask.IsFaulted());
    EXPECT_THROW(failedTask.Result(), std::runtime_error);
}

// The message is taken by value so that the coroutine frame keeps it across the wait; a reference
// to the caller's temporary string would dangle.
rt::Task<int> FailNextFrame(std::string message) {
    co_await rt::NextFrame();
    throw std::runtime_error(message);
}

rt::Task<void> FailNow() {
    throw std::runtime_error("failed at once");
    // Never reached, but it makes this function a coroutine. Without it the exception would go
    // straight to the caller instead of into the task.
    co_return;
}

rt::Task<std::string> CatchFailure() {
    std::string caught;
    try {
        co_await FailNextFrame("inner failed");
    } catch (const std::runtime_error& e) {
        // The text is copied because the exception object may end with the handler.
        caught = e.what();
    }
    co_return caught;
}

TEST_F(TaskTest, AnAwaitedErrorIsRethrownAndCountsAsSeen) {
    rt::Task<std::string> task = CatchFailure();
    Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), "inner failed");
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(TaskTest, ErrorsNobodyAwaitsReachTheUnobservedHandler) {
    // Forgetting or dropping a task that still runs does not cancel it: this one and the next fail
    // in the coming frame and are reported then.
    FailNextFrame("forgotten").Forget();
    { rt::Task<int> dropped = FailNextFrame("dropped while running"); }
    // This task has already failed when it is let go, so its error is reported at once, ahead of
    // the two above.
    FailNow().Forget();
    EXPECT_EQ(unobserved, (std::vector<std::string>{"failed at once"}));
    {
        rt::Task<void> seen = FailNow();
        EXPECT_THROW(seen.Result(), std::runtime_error);
    }
    {
        rt::Task<void> unseen = FailNow();
        // Asking whether a task faulted does not count as seeing its error; reading the result
        // does.
        EXPECT_TRUE(unseen.IsFaulted());
    }
    EXPECT_EQ(unobserved, (std::vector<std::string>{"failed at once", "failed at once"}))
        << "a faulted task dropped unseen is reported; one whose error was read is not";

    Step();
    EXPECT_EQ(unobserved, (std::vector<std::string>{"failed at once", "failed at once", "forgotten",
                                                    "dropped while running"}));
}

TEST_F(TaskTest, TheDefaultHandlerReportsAnEngineHookError) {
    // A null handler brings back the default, which records the error in the engine's hook errors
    // under the name "Task".
    rt::SetUnobservedErrorHandler(nullptr);
    FailNextFrame("nobody listens").Forget();
    Step();
    ASSERT_EQ(hookErrors.size(), 1u);
    EXPECT_EQ(hookErrors[0].hook, "Task");
    EXPECT_EQ(hookErrors[0].message, "nobody listens");
}

rt::Task<int> Immediate(int value) {
    co_return value;
}

rt::Task<void> AwaitTwice(rt::Task<int>* task, std::string* error) {
    // The awaited task has already finished, so this continues without suspending and the whole
    // coroutine completes at the call.
    co_await *task;
    try {
        co_await *task;
    } catch (const std::logic_error& e) {
        *error = e.what();
    }
}

TEST_F(TaskTest, MisuseIsReported) {
    rt::Task<int> running = FailNextFrame("never awaited");
    EXPECT_THROW(running.Result(), std::logic_error) << "no result while it runs";
    // Giving the task up lets its error go to the unobserved handler when the later step resumes
    // it.
    running.Forget();

    rt::Task<int> once = Immediate(3);
    std::string error;
    rt::Task<void> awaiter = AwaitTwice(&once, &error);
    EXPECT_TRUE(awaiter.IsCompleted());
    EXPECT_EQ(error, "a Task can be awaited only once");

    rt::CompletionSource<int> source;
    EXPECT_THROW(source.TrySetException(nullptr), std::invalid_argument);
    Step();

    engine.reset();
    // Without an engine the frame wait fails with a logic_error, which the task stores like an
    // error from its body.
    rt::Task<int> orphan = FailNextFrame("unreachable");
    EXPECT_TRUE(orphan.IsFaulted()) << "without an engine nothing would resume a frame wait";
    EXPECT_THROW(orphan.Result(), std::logic_error);
}

rt::Task<int> AfterFrames(int frames, int value, bool fail) {
    for (int i = 0; i < frames; ++i) co_await rt::NextFrame();
    if (fail) throw std::runtime_error("task " + std::to_string(value) + " failed");
    co_return value;
}

rt::Task<void> AfterFramesVoid(int frames, bool fail, int* finished) {
    // The frame count doubles as the value, so an error text names the task by its duration: "task
    // 2 failed" is the one that takes two frames. A failure skips the increment below.
    co_await AfterFrames(frames, frames, fail);
    ++*finished;
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndRethrowsTheFirstErrorInListOrder) {
    struct Case {
        const char* name;
        std::vector<bool> failing;  // one task per entry, task i takes i + 1 frames
        const char* error;          // expected, or null
    };
    const Case cases[] = {
        {"all succeed", {false, false, false}, nullptr},
        {"two fail", {false, true, true}, "task 2 failed"},
        {"the last fails", {false, false, true}, "task 3 failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int finished = 0;
        std::vector<rt::Task<void>> tasks;
        for (size_t i = 0; i < c.failing.size(); ++i) {
            tasks.push_back(AfterFramesVoid(static_cast<int>(i) + 1, c.failing[i], &finished));
        }
        rt::Task<void> all = rt::WhenAll(tasks);
        EXPECT_TRUE(tasks.empty()) << "the tasks were taken over";
        // The last task needs as many frames as there are tasks, so one step fewer must leave the
        // whole unfinished, even where an earlier task has already failed.
        Step(static_cast<int>(c.failing.size()) - 1);
        EXPECT_FALSE(all.IsCompleted());
        Step();
        ASSERT_TRUE(all.IsCompleted());
        if (c.error == nullptr) {
            EXPECT_NO_THROW(all.Result());
            EXPECT_EQ(finished, 3);
        } else {
            // The error is caught by hand because its text has to match, not just its type.
            try {
                all.Result();
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.error);
            }
        }
    }
    // In the case with two failures the second error is not passed on, yet it does not count as
    // unobserved either.
    EXPECT_TRUE(unobserved.empty());

    rt::Task<void> none = rt::WhenAll(std::vector<rt::Task<void>>{});
    // An empty list is complete at once, with no step.
    EXPECT_TRUE(none.IsCompleted());
    int finished = 0;
    rt::Task<void> pair =
        rt::WhenAll(AfterFramesVoid(2, false, &finished), AfterFramesVoid(1, false, &finished));
    // The shorter task comes second in the list; the pair takes as long as the longer one, two
    // frames.
    Step(2);
    EXPECT_TRUE(pair.IsCompleted());
    EXPECT_EQ(finished, 2);
}

TEST_F(TaskTest, WhenAllOfResultsKeepsListOrder) {
    std::vector<rt::Task<int>> tasks;
    tasks.push_back(AfterFrames(3, 30, false));
    tasks.push_back(AfterFrames(1, 10, false));
    tasks.push_back(Immediate(0));
    rt::Task<std::vector<int>> all = rt::WhenAll(tasks);
    // The tasks finish in the order 0, 10, 30, the reverse of the list, so results gathered by
    // completion time would come out wrong.
    Step(3);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Result(), (std::vector<int>{30, 10, 0}));
}

}  // namespace
