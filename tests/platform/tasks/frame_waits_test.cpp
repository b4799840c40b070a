/*
 * Pins down when a suspended task resumes: in a task phase that runs after Update and before
 * LateUpdate of a frame. Small coroutines wait for a frame, a delay or a condition and record the
 * frame in which they continue, while the tests drive time by calling Step. The later tests cover
 * waits tied to an owner, which end the task without an error once the owner is gone, and what
 * happens to suspended coroutine frames when the engine shuts down.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tasks.h"
#include "task_test_support.h"

namespace {

using Log = test::PhaseLog;
using test::PhaseRecorder;

// The entry is written after the wait, so its number is the frame that resumed the task. The log
// is held by pointer and must outlive the task.
rt::Task<void> EveryFrame(int frames, Log* log) {
    for (int i = 0; i < frames; ++i) {
        co_await rt::NextFrame();
        log->push_back("task " + std::to_string(rt::Time::frameCount()));
    }
}

// Starts EveryFrame from its Update on the frame given.
class StartsInUpdate : public rt::Component {
public:
    Log* log = nullptr;
    std::int64_t frame = 0;
    rt::Task<void> task;

protected:
    void Update() override {
        // Update comes before the task phase of the same frame, which makes this the case where a
        // wait could be resumed too early. The member keeps the task owned after Update returns.
        if (rt::Time::frameCount() == frame) task = EveryFrame(2, log);
    }
};

using FrameWaitTest = test::TaskWorld;

TEST_F(FrameWaitTest, NextFrameResumesOncePerFrameBetweenUpdateAndLateUpdate) {
    Log log;
    Spawn()->AddComponent<PhaseRecorder>()->log = &log;
    rt::Task<void> task = EveryFrame(3, &log);
    // The fourth step shows that a finished loop leaves no wait behind.
    Step(4);
    EXPECT_EQ(log, (Log{"Update", "task 1", "LateUpdate", "Update", "task 2", "LateUpdate", "Update",
                        "task 3", "LateUpdate", "Update", "LateUpdate"}));
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(FrameWaitTest, NextFrameAwaitedDuringAFrameSkipsThatFrame) {
    Log log;
    auto* starter = Spawn()->AddComponent<StartsInUpdate>();
    starter->log = &log;
    starter->frame = 2;
    Step(4);
    // Started in frame 2, the task lets that frame's phase pass and resumes in frames 3 and 4.
    EXPECT_EQ(log, (Log{"task 3", "task 4"}));
}

rt::Task<void> RecordAfterDelay(double seconds, bool realTime, std::int64_t* frame) {
    co_await rt::Delay(seconds, realTime);
    *frame = rt::Time::frameCount();
}

TEST_F(FrameWaitTest, DelayCountsGameOrRealTime) {
    struct Case {
        const char* name;
        double seconds;
        bool realTime;
        float timeScale;
        std::int64_t frame;  // frame of the resumption at 60 frames per second; 0: not within 120 frames
    };
    const Case cases[] = {
        {"game time", 0.5, false, 1.0f, 30},
        {"game time at half speed", 0.5, false, 0.5f, 60},
        {"game time stands still at scale 0", 0.5, false, 0.0f, 0},
        {"real time at scale 0", 0.5, true, 0.0f, 30},
        {"zero: the next task phase", 0.0, false, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case starts the frame counter again, so the expected frame is simply
        // the delay times 60: 0.5 s gives 30, and half speed doubles it to 60.
        Boot();
        rt::Time::SetTimeScale(c.timeScale);
        std::int64_t frame = 0;
        rt::Task<void> task = RecordAfterDelay(c.seconds, c.realTime, &frame);
        // The first step is frame 1, so 0 can safely mean "not resumed yet"; the bound of 120 ends
        // the case where game time stands still.
        for (int i = 0; i < 120 && frame == 0; ++i) Step();
        EXPECT_EQ(frame, c.frame);
    }
}

TEST_F(FrameWaitTest, ANegativeDelayFailsTheAwaitingTask) {
    std::int64_t frame = 0;
    rt::Task<void> task = RecordAfterDelay(-1, true, &frame);
    // No step is needed: the body runs at the call, and the exception is stored in the task
    // instead of reaching the caller.
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::invalid_argument);
}

rt::Task<void> AwaitFlag(const bool* flag, int* tests, std::int64_t* resumedAt) {
    auto raised = rt::WaitUntil([flag, tests] {
        ++*tests;
        return *flag;
    });
    co_await raised;
    *resumedAt = rt::Time::frameCount();
}

TEST_F(FrameWaitTest, WaitUntilTestsItsPredicateOncePerFrame) {
    bool flag = false;
    int tests = 0;
    std::int64_t resumedAt = 0;
    rt::Task<void> task = AwaitFlag(&flag, &tests, &resumedAt);
    EXPECT_EQ(tests, 0) << "first tested in the next task phase";
    Step(3);
    EXPECT_EQ(tests, 3);
    // The flag goes up between frames 3 and 4, so the fourth test succeeds. The two steps after it
    // add no test, because the wait is finished.
    flag = true;
    Step();
    EXPECT_EQ(resumedAt, 4);
    Step(2);
    EXPECT_EQ(tests, 4);
}

rt::Task<void> FrameThenCondition(Log* log) {
    co_await rt::NextFrame();
    log->push_back("frame " + std::to_string(rt::Time::frameCount()));
    // This condition already holds, but the wait is parked while frame 1's task phase is running,
    // so it is first tested in frame 2.
    co_await rt::WaitUntil([] { return true; });
    log->push_back("condition " + std::to_string(rt::Time::frameCount()));
}

rt::Task<void> FailingPredicate() {
    co_await rt::WaitUntil([]() -> bool { throw std::runtime_error("predicate failed"); });
}

TEST_F(FrameWaitTest, AWaitParkedInsideTheTaskPhaseIsFirstTestedInTheNextOne) {
    Log log;
    rt::Task<void> task = FrameThenCondition(&log);
    Step(2);
    EXPECT_EQ(log, (Log{"frame 1", "condition 2"}));

    rt::Task<void> failing = FailingPredicate();
    // The predicate runs only in the task phase, so its exception appears after this step and
    // faults the task that awaits it.
    Step();
    ASSERT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

// The loop has no exit of its own, so the sentinel can report a freed frame only if the wait ends
// the task from outside.
rt::Task<void> OwnedLoop(rt::GameObject* owner, int* ticks, bool* freed) {
    test::FrameSentinel sentinel(freed);
    for (;;) {
        co_await rt::NextFrame(owner);
        ++*ticks;
    }
}

// The inner task is taken by value, so this coroutine's frame owns it.
rt::Task<void> AwaitThenMark(rt::Task<void> inner, bool* after) {
    co_await inner;
    *after = true;
}

// A weak pointer lets the wait notice that the owner is gone without keeping it alive.
rt::Task<void> OwnedCondition(std::weak_ptr<int> owner, int* tests) {
    auto never = rt::WaitUntil(owner, [tests] {
        ++*tests;
        return false;
    });
    co_await never;
}

TEST_F(FrameWaitTest, AWaitWhoseOwnerIsGoneEndsTheTaskQuietly) {
    rt::GameObject* owner = Spawn("Owner");
    int ticks = 0;
    bool freed = false;
    bool after = false;
    // One task is forgotten and awaited through another, the other is held, to show that both end
    // the same way; only the held one can be asked for its state.
    AwaitThenMark(OwnedLoop(owner, &ticks, &freed), &after).Forget();
    int heldTicks = 0;
    bool heldFreed = false;
    rt::Task<void> held = OwnedLoop(owner, &heldTicks, &heldFreed);
    Step(2);
    EXPECT_EQ(ticks, 2);

    rt::Object::Destroy(owner);
    Step();  // the object lives until the end of this frame
    EXPECT_EQ(ticks, 3);
    Step(2);
    EXPECT_EQ(ticks, 3) << "no code after the wait ran";
    EXPECT_TRUE(freed);
    EXPECT_FALSE(after) << "the awaiting task ended with it";
    EXPECT_TRUE(held.IsCanceled());
    EXPECT_FALSE(held.IsFaulted());
    // Reading the result of a cancelled task throws, yet the cancellation itself is reported
    // neither to the unobserved handler nor as a hook error.
    EXPECT_THROW(held.Result(), rt::TaskCanceled);
    EXPECT_TRUE(unobserved.empty());
    EXPECT_TRUE(hookErrors.empty());

    auto node = std::make_shared<int>(0);
    int tests = 0;
    rt::Task<void> condition = OwnedCondition(node, &tests);
    Step(2);
    // This drops the only strong reference, so the two steps that follow leave the count at 2.
    node.reset();
    Step(2);
    EXPECT_EQ(tests, 2) << "the predicate, which may read the owner, is not tested once it is gone";
    EXPECT_TRUE(condition.IsCanceled());
}

rt::Task<void> ParkOnSource(rt::CompletionSource<> source, bool* freed, bool* resumed) {
    test::FrameSentinel sentinel(freed);
    co_await source.Task();
    *resumed = true;
}

rt::Task<void> ParkOnFrames(bool* freed, bool* resumed) {
    test::FrameSentinel sentinel(freed);
    co_await rt::NextFrame();
    co_await rt::WaitUntil([] { return false; });
    *resumed = true;
}

rt::Task<void> Chain(bool* freed, bool* childFreed, bool* resumed) {
    test::FrameSentinel sentinel(freed);
    co_await ParkOnFrames(childFreed, resumed);
    *resumed = true;
}

// The tasks cover four states at shutdown: waiting for a source, completed but not yet resumed,
// awaiting a child task, and still held by the test.
TEST_F(FrameWaitTest, TheEngineFreesSuspendedFramesNobodyOwnsWithoutResumingThem) {
    bool resumed = false;
    bool neverFreed = false, postedFreed = false, chainFreed = false, childFreed = false, heldFreed = false;
    rt::CompletionSource<> never;
    ParkOnSource(never, &neverFreed, &resumed).Forget();
    rt::CompletionSource<> completed;
    ParkOnSource(completed, &postedFreed, &resumed).Forget();
    Chain(&chainFreed, &childFreed, &resumed).Forget();
    rt::Task<void> held = ParkOnFrames(&heldFreed, &resumed);
    Step(2);
    completed.TrySetResult();  // posted, but no task phase comes

    engine.reset();
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(neverFreed);
    EXPECT_TRUE(postedFreed);
    EXPECT_TRUE(chainFreed);
    EXPECT_TRUE(childFreed) << "an awaited task goes with the frame awaiting it";
    EXPECT_FALSE(heldFreed) << "a task still owned is its owner's to free";
    // Replacing the held task destroys its suspended frame, which must still work after the engine
    // has gone.
    held = {};
    EXPECT_TRUE(heldFreed);
    EXPECT_FALSE(resumed);
}

}  // namespace
