/*
 * Checks the system that runs coroutines for the game and lets them be stopped through an object
 * they are bound to. A routine runs to its first yield when started and is then resumed by the
 * frame steps. Each step first sweeps the bindings and drops those whose routine has no current
 * value; Kill can stop a routine only while its binding is still there. The last tests go through
 * the CommonUtility functions, with the system present and after its removal.
 */
#include "core/coroutine_system.h"

#include <gtest/gtest.h>

#include "core/common_utility.h"
#include "core/core_world.h"

namespace {

using Game::CommonUtility;
using Game::CoroutineSystem;

// Counts each resume in *steps, waiting `seconds` of game time between them.
rt::Routine Ticker(int* steps, float seconds) {
    // Never ends by itself, so it runs until it is stopped. It writes through the pointer on each
    // resume, so the counter must outlive the last step that resumes it.
    for (;;) {
        ++*steps;
        co_yield rt::WaitForSeconds{seconds};
    }
}

// Counts each resume in *steps, one frame apart (no current value between them).
rt::Routine FrameTicker(int* steps) {
    for (;;) {
        ++*steps;
        co_yield nullptr;
    }
}

// A timed wait, then a plain frame wait, then a long timed wait.
rt::Routine WaitThenFrame(int* steps) {
    // The counter tells the phase: 1 during the first timed wait, 2 during the frame wait, 3 in
    // the long wait.
    ++*steps;
    co_yield rt::WaitForSeconds{0.05f};
    ++*steps;
    co_yield nullptr;
    ++*steps;
    // Far longer than the test steps, so the routine is still running when it is checked.
    co_yield rt::WaitForSeconds{100.0f};
}

class CoroutineSystemTest : public test::CoreWorld {
protected:
    void SetUp() override {
        CoreWorld::SetUp();
        // The root and the registry have to exist before the system is created.
        AddRoot();
        AddRegistry();
        system = Game::SystemBase::Create<CoroutineSystem>();
    }
    CoroutineSystem* system = nullptr;
};

TEST_F(CoroutineSystemTest, EnablingCreatesTheRootObjectWithItsRunner) {
    rt::GameObject* root = scene->FindRoot("CoroutineRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->GetComponent<CoroutineSystem::CoroutineHelper>(), nullptr);
    EXPECT_EQ(CoroutineSystem::Get(), system);
}

TEST_F(CoroutineSystemTest, StartedRoutineRunsAtOnceThenOncePerFrame) {
    int steps = 0;
    rt::RoutineHandle handle = system->StartCoroutine(FrameTicker(&steps));
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(steps, 1) << "runs to its first yield when started";
    Step(3);
    // One run at the start plus one in each of three frames.
    EXPECT_EQ(steps, 4);

    system->StopCoroutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    Step(2);
    EXPECT_EQ(steps, 4);
}

TEST_F(CoroutineSystemTest, EmptyRoutinesAndNullHandlesAreIgnored) {
    // An empty routine gives an empty handle, which tests as false.
    EXPECT_FALSE(system->StartCoroutine(rt::Routine()));
    EXPECT_NO_THROW(system->StopCoroutine(rt::RoutineHandle()));
    rt::GameObject* target = Spawn("target");
    // Binding an empty handle must leave no entry, so the Kill after it finds nothing to stop.
    system->BindTarget(rt::RoutineHandle(), target);
    EXPECT_NO_THROW(system->Kill(target));
    EXPECT_NO_THROW(system->Kill(nullptr));
}

TEST_F(CoroutineSystemTest, RemovingTheSystemEndsItsRoutinesAndItsRoot) {
    int steps = 0;
    rt::RoutineHandle handle = system->StartCoroutine(FrameTicker(&steps));
    system->RemoveSelf();
    EXPECT_FALSE(handle.IsRunning()) << "routines end with the system, not at the end of the frame";
    // Refused before its first run, so the shared counter still reads 1 below.
    EXPECT_FALSE(system->StartCoroutine(FrameTicker(&steps))) << "no runner once disabled";
    Step();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(scene->FindRoot("CoroutineRoot"), nullptr);
}

TEST_F(CoroutineSystemTest, KillStopsTheFirstRoutineBoundToTheTarget) {
    int first = 0, second = 0;
    rt::GameObject* target = Spawn("burst");
    rt::RoutineHandle a = system->StartCoroutine(Ticker(&first, 0.01f));
    rt::RoutineHandle b = system->StartCoroutine(Ticker(&second, 0.01f));
    system->BindTarget(a, target);
    system->BindTarget(b, target);  // already bound: the first binding wins

    system->Kill(target);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    Step(3);
    // The killed routine ran just once, at its start. The other one waits only 0.01 s at a time,
    // so it gets further within three steps.
    EXPECT_EQ(first, 1);
    EXPECT_GT(second, 1);
}

TEST_F(CoroutineSystemTest, SweepForgetsBindingsWhoseRoutineHasNoCurrentValue) {
    int timed = 0, framed = 0;
    rt::GameObject* timedTarget = Spawn("timed");
    rt::GameObject* framedTarget = Spawn("framed");
    rt::RoutineHandle waiting = system->StartCoroutine(WaitThenFrame(&timed));
    system->BindTarget(waiting, timedTarget);
    rt::RoutineHandle ticking = system->StartCoroutine(FrameTicker(&framed));
    system->BindTarget(ticking, framedTarget);

    // The frame ticker has no current value after its first yield, so this first sweep already
    // drops its binding, while the timed routine keeps its own.
    Step();  // the sweep runs before the routines resume
    system->Kill(framedTarget);
    EXPECT_TRUE(ticking.IsRunning()) << "unbound by the sweep: Kill no longer reaches it";

    // Let the timed routine reach its plain frame wait, then one more sweep.
    while (timed < 2) Step();
    EXPECT_FALSE(waiting.HasCurrent());
    Step();
    system->Kill(timedTarget);
    EXPECT_TRUE(waiting.IsRunning()) << "the sweep unbinds, it does not stop";
    // The same Step that dropped the binding also resumed the routine afterwards, into its long
    // wait.
    EXPECT_EQ(timed, 3);
}

TEST_F(CoroutineSystemTest, BindingOutlivesSweepsWhileTheRoutineWaitsOnTime) {
    int steps = 0;
    rt::GameObject* target = Spawn("target");
    rt::RoutineHandle handle = system->StartCoroutine(Ticker(&steps, 1.0f));
    system->BindTarget(handle, target);
    // Ticker yields nothing but timed waits, so each sweep finds a current value and leaves the
    // binding alone.
    Step(10);
    system->Kill(target);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineSystemTest, DestroyedTargetsLeaveNoBindingBehind) {
    int steps = 0;
    rt::GameObject* target = Spawn("target");
    rt::RoutineHandle first = system->StartCoroutine(Ticker(&steps, 1.0f));
    system->BindTarget(first, target);
    rt::Object::Destroy(target);
    // The steps give the object time to go and the sweep a chance to clear its binding.
    Step(2);

    // A new object may reuse the address; it starts unbound.
    rt::GameObject* next = Spawn("next");
    rt::RoutineHandle second = system->StartCoroutine(Ticker(&steps, 1.0f));
    // The first binding wins, so a stale entry at a reused address would make this call do
    // nothing, and Kill would stop the first routine in place of the second.
    system->BindTarget(second, next);
    system->Kill(next);
    EXPECT_FALSE(second.IsRunning());
    // Destroying a target ends its binding, not its routine.
    EXPECT_TRUE(first.IsRunning());
}

TEST_F(CoroutineSystemTest, CommonUtilityForwardsToTheSystem) {
    int steps = 0;
    rt::GameObject* target = Spawn("target");
    rt::RoutineHandle handle = CommonUtility::StartCoroutine(Ticker(&steps, 1.0f));
    ASSERT_TRUE(handle.IsRunning());
    CommonUtility::BindTarget(handle, target);
    CommonUtility::KillCoroutine(target);
    EXPECT_FALSE(handle.IsRunning());

    rt::RoutineHandle other = CommonUtility::StartCoroutine(FrameTicker(&steps));
    CommonUtility::StopCoroutine(other);
    EXPECT_FALSE(other.IsRunning());
}

TEST_F(CoroutineSystemTest, CommonUtilityDoesNothingWithoutTheSystem) {
    system->RemoveSelf();
    int steps = 0;
    // Without the system the routine must not even run to its first yield, so the counter stays at
    // 0 and the handle is empty.
    EXPECT_FALSE(CommonUtility::StartCoroutine(FrameTicker(&steps)));
    EXPECT_EQ(steps, 0);
    rt::GameObject* target = Spawn("target");
    EXPECT_NO_THROW(CommonUtility::BindTarget(rt::RoutineHandle(), target));
    EXPECT_NO_THROW(CommonUtility::KillCoroutine(target));
    EXPECT_NO_THROW(CommonUtility::StopCoroutine(rt::RoutineHandle()));
}

}  // namespace
