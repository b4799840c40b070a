/*
 * Tests coroutines that a RoutineRunner component drives: a routine yields what it wants to wait
 * for, and the runner resumes it in the task phase once that wait is over. StartRoutine runs the
 * body up to its first yield and returns a handle, through which the tests ask whether the routine
 * runs, what it waits for, and stop it. The remaining tests tie a routine's life to its runner's
 * object, to the owner of a wait and to errors, using a sentinel in the coroutine to see when its
 * frame is freed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/tasks.h"
#include "task_test_support.h"

namespace {

using Log = test::PhaseLog;
using test::PhaseRecorder;

class RoutineTest : public test::TaskWorld {
protected:
    rt::RoutineRunner* Runner(const std::string& name = "Runner") {
        return Spawn(name)->AddComponent<rt::RoutineRunner>();
    }
};

// Each log entry follows a yield, so it marks the frame in which the wait before it ended.
rt::Routine EveryKindOfWait(const bool* flag, Log* log) {
    log->push_back("start");
    co_yield nullptr;
    log->push_back("after one frame");
    // At 60 frames per second 0.05 s is three frames: yielded in frame 1, it resumes in frame 4.
    co_yield rt::WaitForSeconds{0.05f};
    log->push_back("after seconds");
    co_yield rt::WaitUntil([flag] { return *flag; });
    log->push_back("after condition");
    co_yield rt::NextFrame();
    log->push_back("end");
}

TEST_F(RoutineTest, TheCurrentValueIsTheLastYieldAndAbsentAfterAOneFrameWait) {
    Log log;
    Spawn()->AddComponent<PhaseRecorder>()->log = &log;
    bool flag = false;
    rt::RoutineHandle handle = Runner()->StartRoutine(EveryKindOfWait(&flag, &log));
    EXPECT_EQ(log, (Log{"start"})) << "the body runs at once, up to its first yield";

    struct Expected {
        bool running;
        bool current;
    };
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_FALSE(handle.HasCurrent()) << "yielded nullptr";
    // Entry frame - 1 holds the state after that frame's step. A one-frame wait, written as
    // nullptr or NextFrame, leaves no current value; the other waits do.
    const Expected frames[] = {
        {true, true},    // 1: resumed, now waits 0.05 s (three frames)
        {true, true},    // 2
        {true, true},    // 3
        {true, true},    // 4: resumed, now waits for the flag
        {true, false},   // 5: flag set before it; now waits one frame
        {false, false},  // 6: ended
    };
    for (int frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        // The condition was yielded in frame 4 and is tested in frame 5, so raising the flag just
        // before that step resumes the routine at once.
        if (frame == 5) flag = true;
        Step();
        EXPECT_EQ(handle.IsRunning(), frames[frame - 1].running);
        EXPECT_EQ(handle.HasCurrent(), frames[frame - 1].current);
    }
    Log expected{"start"};
    // One entry per frame, null where the routine stays suspended; Update and LateUpdate are put
    // around it to prove the order within the frame.
    const char* resumed[] = {"after one frame", nullptr, nullptr, "after seconds", "after condition", "end"};
    for (const char* entry : resumed) {
        expected.push_back("Update");
        if (entry != nullptr) expected.push_back(entry);
        expected.push_back("LateUpdate");
    }
    EXPECT_EQ(log, expected) << "routines resume in the task phase";
}

rt::Routine WaitThenMark(float seconds, bool realTime, std::int64_t* frame) {
    if (realTime) {
        co_yield rt::WaitForSecondsRealtime{seconds};
    } else {
        co_yield rt::WaitForSeconds{seconds};
    }
    *frame = rt::Time::frameCount();
}

TEST_F(RoutineTest, TimedWaitsFollowGameOrRealTime) {
    // The scale is set before the routines start, so the game-time wait makes no progress during
    // the first 60 frames.
    rt::Time::SetTimeScale(0);
    std::int64_t game = 0;
    std::int64_t real = 0;
    rt::RoutineRunner* runner = Runner();
    runner->StartRoutine(WaitThenMark(0.5f, false, &game));
    runner->StartRoutine(WaitThenMark(0.5f, true, &real));
    Step(29);
    EXPECT_EQ(real, 0);
    Step(31);
    EXPECT_EQ(real, 30);
    EXPECT_EQ(game, 0) << "game time stands still at time scale 0";
    rt::Time::SetTimeScale(1);
    Step(30);
    // Sixty frames passed at scale 0 and the 0.5 s then needs 30 more, which makes frame 90.
    EXPECT_EQ(game, 90);
}

rt::Routine CountFrames(int* count, bool* freed) {
    test::FrameSentinel sentinel(freed);
    for (;;) {
        // Counting comes before the yield, so starting the routine already gives 1 and each step
        // adds one more.
        ++*count;
        co_yield nullptr;
    }
}

TEST_F(RoutineTest, AHandleStopsItsRoutine) {
    rt::RoutineRunner* runner = Runner();
    int count = 0, otherCount = 0;
    bool freed = false, otherFreed = false;
    rt::RoutineHandle handle = runner->StartRoutine(CountFrames(&count, &freed));
    rt::RoutineHandle other = runner->StartRoutine(CountFrames(&otherCount, &otherFreed));
    rt::RoutineHandle copy = handle;
    EXPECT_TRUE(copy == handle);
    EXPECT_FALSE(other == handle);
    // The hash must agree with equality: the handle and its copy fall together, leaving two
    // entries out of three.
    std::unordered_set<rt::RoutineHandle> set{handle, copy, other};
    EXPECT_EQ(set.size(), 2u);
    Step(2);
    EXPECT_EQ(count, 3);

    Runner("Elsewhere")->StopRoutine(handle);
    EXPECT_TRUE(handle.IsRunning()) << "a runner stops only its own routines";

    runner->StopRoutine(copy);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(handle.HasCurrent());
    EXPECT_TRUE(freed) << "the frame is freed at once";
    Step(2);
    EXPECT_EQ(count, 3);
    // One count at the start, two frames before the stop and two after it make 5.
    EXPECT_EQ(otherCount, 5) << "the other routine runs on";

    runner->StopAllRoutines();
    EXPECT_TRUE(otherFreed);
    EXPECT_FALSE(rt::RoutineHandle());
    EXPECT_FALSE(runner->StartRoutine(rt::Routine())) << "an empty routine gives a null handle";
}

TEST_F(RoutineTest, RoutinesStopWithTheirRunnersObject) {
    struct Case {
        const char* name;
        std::function<void(rt::GameObject* object, rt::RoutineRunner* runner)> act;
        bool keepsRunning;
    };
    // Disabling the runner alone lets its routines go on, while deactivating the object or a
    // parent ends them, even when the runner was disabled first.
    const Case cases[] = {
        {"object deactivated", [](rt::GameObject* o, rt::RoutineRunner*) { o->SetActive(false); }, false},
        {"parent deactivated",
         [](rt::GameObject* o, rt::RoutineRunner*) {
             o->transform()->parent()->gameObject()->SetActive(false);
         },
         false},
        {"object destroyed", [](rt::GameObject* o, rt::RoutineRunner*) { rt::Object::Destroy(o); }, false},
        {"runner destroyed", [](rt::GameObject*, rt::RoutineRunner* r) { rt::Object::Destroy(r); }, false},
        {"runner disabled", [](rt::GameObject*, rt::RoutineRunner* r) { r->SetEnabled(false); }, true},
        {"runner disabled, then object deactivated",
         [](rt::GameObject* o, rt::RoutineRunner* r) {
             r->SetEnabled(false);
             o->SetActive(false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        rt::GameObject* parent = Spawn("Parent");
        // The object sits under a parent so that one case can deactivate it from above.
        rt::GameObject* object = scene->CreateGameObject("Child", parent->transform());
        auto* runner = object->AddComponent<rt::RoutineRunner>();
        int count = 0;
        bool freed = false;
        rt::RoutineHandle handle = runner->StartRoutine(CountFrames(&count, &freed));
        Step();
        c.act(object, runner);
        Step();  // destroys happen at the end of this frame
        // The baseline is read after the step in which destruction takes effect. From here two
        // frames add exactly 2 to a live routine and 0 to a stopped one.
        int counted = count;
        Step(2);
        EXPECT_EQ(handle.IsRunning(), c.keepsRunning);
        EXPECT_EQ(freed, !c.keepsRunning);
        EXPECT_EQ(count, c.keepsRunning ? counted + 2 : counted);
        engine.reset();  // while the sentinel's flag is in scope
    }
}

TEST_F(RoutineTest, AnInactiveRunnerCannotStartRoutines) {
    rt::RoutineRunner* runner = Runner();
    runner->gameObject()->SetActive(false);
    int count = 0;
    bool freed = false;
    // Calling CountFrames only creates the routine; its body would run inside StartRoutine, which
    // throws first. This differs from a Task, whose body starts at the call.
    EXPECT_THROW(runner->StartRoutine(CountFrames(&count, &freed)), std::logic_error);
    EXPECT_EQ(count, 0) << "the body never ran";
}

rt::Routine OwnedFrames(rt::GameObject* owner, int* count, bool* freed) {
    test::FrameSentinel sentinel(freed);
    for (;;) {
        co_yield rt::NextFrame(owner);
        ++*count;
    }
}

TEST_F(RoutineTest, AWaitWhoseOwnerIsGoneStopsTheRoutineQuietly) {
    rt::GameObject* owner = Spawn("Owner");
    int count = 0;
    bool freed = false;
    rt::RoutineHandle handle = Runner()->StartRoutine(OwnedFrames(owner, &count, &freed));
    EXPECT_FALSE(handle.HasCurrent()) << "NextFrame is a plain one-frame wait";
    rt::Object::Destroy(owner);
    // Destroy is carried out at the end of the first of these frames, so the wait still succeeds
    // once and then ends the routine without an error.
    Step(3);
    EXPECT_EQ(count, 1) << "resumed in the frame the owner still lived";
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(freed);
    EXPECT_TRUE(unobserved.empty());
}

// The handle is passed by address because it does not exist until StartRoutine returns. The first
// yield gives the test time to store it before the body reads it.
rt::Routine StopsItself(rt::RoutineRunner* runner, const rt::RoutineHandle* self, Log* log) {
    co_yield nullptr;
    log->push_back("stopping");
    // The routine is executing at this point, so its frame cannot be freed yet; the stop takes
    // hold when it next suspends.
    runner->StopRoutine(*self);
    log->push_back("runs on to its next yield");
    co_yield nullptr;
    log->push_back("never");
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextYield) {
    rt::RoutineRunner* runner = Runner();
    Log log;
    rt::RoutineHandle handle;
    handle = runner->StartRoutine(StopsItself(runner, &handle, &log));
    Step(3);
    EXPECT_EQ(log, (Log{"stopping", "runs on to its next yield"}));
    EXPECT_FALSE(handle.IsRunning());
}

// The flag chooses between failing inside StartRoutine and failing in a later task phase.
rt::Routine Throws(bool before, bool* freed) {
    test::FrameSentinel sentinel(freed);
    if (before) throw std::runtime_error("failed at start");
    co_yield nullptr;
    throw std::runtime_error("failed later");
}

TEST_F(RoutineTest, AnErrorEndsTheRoutineAndReachesTheUnobservedHandler) {
    rt::RoutineRunner* runner = Runner();
    bool freedAtStart = false;
    // The exception does not leave StartRoutine: the caller gets a handle that is no longer
    // running, and the message goes to the handler.
    rt::RoutineHandle atStart = runner->StartRoutine(Throws(true, &freedAtStart));
    EXPECT_FALSE(atStart.IsRunning());
    EXPECT_TRUE(freedAtStart);
    EXPECT_EQ(unobserved, (std::vector<std::string>{"failed at start"}));

    bool freedLater = false;
    rt::RoutineHandle later = runner->StartRoutine(Throws(false, &freedLater));
    Step();
    EXPECT_FALSE(later.IsRunning());
    EXPECT_TRUE(freedLater);
    // The handler's list keeps growing through the test, so the first message is expected again.
    EXPECT_EQ(unobserved, (std::vector<std::string>{"failed at start", "failed later"}));
}

}  // namespace
