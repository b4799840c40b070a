/*
 * Pins down the order in which the engine runs a frame and how its clocks advance. Hooks and
 * components append to a log or raise a counter, Step runs whole frames of a chosen length, and
 * the test compares the result. Covered are the phases, the fixed steps with their catch-up limit,
 * the order within a phase, errors thrown by components, and hooks added or removed while their
 * phase runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace {

using test::TestWorld;

// Records every per-frame hook it receives, with the clocks it saw.
class Recorder : public rt::Component {
public:
    // Must be set before the first Step, since the hooks below use it unchecked.
    std::vector<std::string>* log = nullptr;

protected:
    void Start() override { log->push_back("Start"); }
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
};

class FrameOrderTest : public TestWorld {};

TEST_F(FrameOrderTest, PhasesRunInFrameOrder) {
    std::vector<std::string> log;
    engine->AddHook(rt::FramePhase::Input, "input", [&] { log.push_back("Input"); });
    engine->AddHook(rt::FramePhase::AfterFixedUpdate, "fixed pass", [&] { log.push_back("FixedPass"); });
    engine->AddHook(rt::FramePhase::PhysicsStep, "physics", [&] { log.push_back("Physics"); });
    engine->AddHook(rt::FramePhase::PhysicsContacts, "contacts", [&] { log.push_back("Contacts"); });
    engine->AddHook(rt::FramePhase::AfterUpdate, "managers", [&] { log.push_back("Managers"); });
    engine->AddHook(rt::FramePhase::AfterLateUpdate, "late pass", [&] { log.push_back("LatePass"); });
    engine->AddHook(rt::FramePhase::Render, "render", [&] { log.push_back("Render"); });
    auto* recorder = Spawn()->AddComponent<Recorder>();
    // Set only after AddComponent has returned, which works because Start waits for the next
    // frame, where it comes after Input and before the first fixed step.
    recorder->log = &log;

    Step(1, 0.02);  // exactly one fixed step

    std::vector<std::string> expected{"Input",   "Start",   "FixedUpdate", "FixedPass",  "Physics", "Contacts",
                                      "Update",  "Managers", "LateUpdate", "LatePass", "Render"};
    EXPECT_EQ(log, expected);
}

TEST_F(FrameOrderTest, FixedStepsFollowScaledTimeWithBoundedCatchUp) {
    int steps = 0;
    engine->AddHook(rt::FramePhase::PhysicsStep, "count", [&] { ++steps; });

    Step(3, 1.0 / 60.0);  // 0.05 s of game time: two 0.02 s steps, 0.01 s carried over
    EXPECT_EQ(steps, 2);

    // The 0.01 s carried over from above stays below one step, as frames at scale 0 add no game
    // time.
    rt::Time::SetTimeScale(0);
    Step(10, 1.0 / 60.0);
    EXPECT_EQ(steps, 2) << "a zero time scale stops physics";
    EXPECT_FLOAT_EQ(rt::Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(rt::Time::unscaledDeltaTime(), 1.0f / 60.0f);

    rt::Time::SetTimeScale(1);
    steps = 0;
    // One real second at scale 1 is far more than a frame may catch up on; the steps beyond the
    // limit are dropped and counted instead of being run in later frames.
    Step(1, 1.0);  // 50 steps due, at most 8 run
    EXPECT_EQ(steps, engine->config().maxFixedStepsPerFrame);
    EXPECT_GT(engine->droppedFixedSteps(), 0);
}

TEST_F(FrameOrderTest, ScaledAndUnscaledClocks) {
    rt::Time::SetTimeScale(0.5f);
    // 60 frames of 1/60 s make one unscaled second and, at scale 0.5, half a second of game time.
    Step(60, 1.0 / 60.0);
    EXPECT_NEAR(rt::Time::time(), 0.5, 1e-6);
    EXPECT_NEAR(rt::Time::unscaledTime(), 1.0, 1e-6);
    EXPECT_EQ(rt::Time::frameCount(), 60);
}

// The order is a property of the class, known when the component is enabled.
template <int Order>
struct Ordered : rt::Component {
    std::string label;
    std::vector<std::string>* log = nullptr;
    // A template argument rather than a field, so the right answer is there when AddComponent
    // enables the object, before label and log are filled in.
    int ExecutionOrder() const override { return Order; }
    void Update() override { log->push_back(label); }
};

TEST_F(FrameOrderTest, ExecutionOrderThenCreationOrder) {
    std::vector<std::string> log;
    // Order cannot be deduced from the arguments, hence the explicit operator()<...> in the calls
    // below.
    auto add = [&]<int Order>(const char* label) {
        auto* c = Spawn(label)->AddComponent<Ordered<Order>>();
        c->label = label;
        c->log = &log;
    };
    // Added out of order on purpose: "a" must overtake "b" through its -10, while "b" and "c"
    // share 0 and keep the order of creation.
    add.operator()<0>("b");
    add.operator()<-10>("a");
    add.operator()<0>("c");
    add.operator()<5>("d");
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(FrameOrderTest, HookErrorIsLoggedAndTheFrameGoesOn) {
    struct Throws : rt::Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    int afterwards = 0;
    Spawn()->AddComponent<Throws>();
    engine->AddHook(rt::FramePhase::AfterUpdate, "after", [&] { ++afterwards; });
    Step(2);
    EXPECT_EQ(afterwards, 2);
    // One error for each of the two frames: throwing neither ends the frame nor disables the
    // component, which is called again in the next one.
    ASSERT_EQ(hookErrors.size(), 2u);
    EXPECT_NE(hookErrors[0].hook.find("Update"), std::string::npos);
    EXPECT_EQ(hookErrors[0].message, "boom");
}

// Within a phase hooks run by order, ties in the order added; one added mid-walk ahead of the
// running hook waits for the next frame, one added behind it runs in this walk, and none runs twice.
TEST_F(FrameOrderTest, HooksOfAPhaseRunByOrderThenByAddition) {
    std::vector<std::string> log;
    auto add = [&](const std::string& label, int order) {
        // The label is captured by value because the hook runs long after the argument it refers
        // to is gone.
        engine->AddHook(rt::FramePhase::AfterUpdate, label, [&log, label] { log.push_back(label); }, order);
    };
    add("b1", 2);
    add("a", 1);
    add("b2", 2);
    bool added = false;
    engine->AddHook(
        rt::FramePhase::AfterUpdate, "adder",
        [&] {
            log.push_back("adder");
            // The hook runs in every frame but may add the two others once only; otherwise the
            // second frame would log further copies of "late".
            if (added) return;
            added = true;
            add("early", 0);
            add("late", 9);
        },
        3);
    Step(1);
    // "adder" has order 3, so "late" at 9 still lies ahead in this walk, while "early" at 0 has
    // been passed and first shows up in the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b1", "b2", "adder", "late"}));
    log.clear();
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "a", "b1", "b2", "adder", "late"}));
}

TEST_F(FrameOrderTest, HookRemovedDuringItsPhaseStopsRunning) {
    int runs = 0;
    rt::Engine::HookId id = 0;
    // The lambda holds id by reference and runs only in a later Step, by which time the assignment
    // has replaced the 0 with the real id.
    id = engine->AddHook(rt::FramePhase::AfterUpdate, "once", [&] {
        ++runs;
        engine->RemoveHook(id);
    });
    // Three frames but one run: a hook may remove itself from inside its own call, and the removal
    // holds for later frames.
    Step(3);
    EXPECT_EQ(runs, 1);
}

}  // namespace
