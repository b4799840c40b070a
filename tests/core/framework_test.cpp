/*
 * Tests how the Framework root runs its late and fixed update passes over the entities registered
 * for them, and how it exposes its managers and its lifetime. Entities join through static calls,
 * and the passes run while the tests step the engine frame by frame. A ProbeEntity records its
 * visits, so a test can compare counts and times with what the stepped frames should produce.
 * Errors thrown inside a pass do not reach the test; they are read from hookErrors. Without a root
 * the static calls are harmless, so most tests begin with AddRoot.
 */
#include "core/framework.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/core_world.h"
#include "core/game_logic_exception.h"
#include "entity/game_entity_logic.h"

namespace {

using Game::Framework;

// Records the time pairs each pass hands it.
class ProbeEntity : public Game::GameEntityLogic {
public:
    using GameEntityLogic::GameEntityLogic;

    std::vector<std::pair<float, float>> late;
    std::vector<std::pair<float, float>> fixed;
    std::function<void()> onLate;

    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) override {
        late.emplace_back(elapseSeconds, realElapseSeconds);
        // The visit is recorded before the callback runs, so a callback that throws still counts
        // as a visit.
        if (onLate) onLate();
    }
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override {
        fixed.emplace_back(elapseSeconds, realElapseSeconds);
    }
};

class FrameworkTest : public test::CoreWorld {};

TEST_F(FrameworkTest, PassesVisitOnlyTheMembersOfTheirOwnList) {
    AddRoot();
    ProbeEntity lateOnly("lateOnly"), fixedOnly("fixedOnly"), neither("neither");
    Framework::AddLateUpdateEntity(&lateOnly);
    Framework::AddFixedUpdateEntity(&fixedOnly);

    Step(3);  // 3 frames of 1/60 s hold 2 physics steps of 0.02 s
    EXPECT_EQ(lateOnly.late.size(), 3u);
    EXPECT_TRUE(lateOnly.fixed.empty());
    EXPECT_EQ(fixedOnly.fixed.size(), 2u);
    EXPECT_TRUE(fixedOnly.late.empty());
    EXPECT_TRUE(neither.late.empty() && neither.fixed.empty());

    Framework::RemoveLateUpdateEntity(&lateOnly);
    Framework::RemoveFixedUpdateEntity(&fixedOnly);
    // The counts must stand still now, which proves that removal works and not only that the call
    // is accepted.
    Step(3);
    EXPECT_EQ(lateOnly.late.size(), 3u);
    EXPECT_EQ(fixedOnly.fixed.size(), 2u);
}

struct MisuseCase {
    const char* label;
    // True for the add cases, where the failing call is the second add; false for the removals,
    // where the entity never joined.
    bool joinFirst;  // whether the entity is made a member before the failing call
    void (*call)(Game::GameEntityLogic*);
    const char* message;
    // Selects the list that is joined beforehand and the one whose visits are counted afterwards.
    bool lateList;
};

class FrameworkMisuseTest : public FrameworkTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(FrameworkMisuseTest, FailsWithItsMessageAndLeavesTheListUnchanged) {
    const MisuseCase& c = GetParam();
    AddRoot();
    // The expected messages contain this name, so it must change together with the table.
    ProbeEntity entity("Bus01");
    if (c.joinFirst) {
        c.lateList ? Framework::AddLateUpdateEntity(&entity) : Framework::AddFixedUpdateEntity(&entity);
    }
    try {
        c.call(&entity);
        FAIL() << "expected a GameLogicException";
    } catch (const Game::GameLogicException& e) {
        EXPECT_STREQ(e.what(), c.message);
    }

    // Step(3) runs 3 late passes and 2 fixed passes; a member is visited once in each.
    Step(3);
    // A second add that went through would double the visits, to 6 late or 4 fixed, so the count
    // reveals a list changed despite the exception.
    const size_t visits = c.lateList ? entity.late.size() : entity.fixed.size();
    const size_t expected = c.joinFirst ? (c.lateList ? 3u : 2u) : 0u;
    EXPECT_EQ(visits, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FrameworkMisuseTest,
    ::testing::Values(MisuseCase{"AddLateTwice", true, &Framework::AddLateUpdateEntity,
                                 "重复添加entityBus01 到late update列表", true},
                      MisuseCase{"RemoveLateNonMember", false, &Framework::RemoveLateUpdateEntity,
                                 "移除不在late update列表中的entityBus01", true},
                      MisuseCase{"AddFixedTwice", true, &Framework::AddFixedUpdateEntity,
                                 "重复添加entityBus01 到fixed update列表", false},
                      MisuseCase{"RemoveFixedNonMember", false, &Framework::RemoveFixedUpdateEntity,
                                 "移除不在fixed update列表中的entityBus01", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FrameworkTest, NullEntityLogicIsIgnoredByAllFourOperations) {
    AddRoot();
    EXPECT_NO_THROW(Framework::AddLateUpdateEntity(nullptr));
    EXPECT_NO_THROW(Framework::RemoveLateUpdateEntity(nullptr));
    EXPECT_NO_THROW(Framework::AddFixedUpdateEntity(nullptr));
    EXPECT_NO_THROW(Framework::RemoveFixedUpdateEntity(nullptr));
    // Running the passes shows that no null was stored, since visiting one would fail inside the
    // frame and not in the add call.
    EXPECT_NO_THROW(Step(3));
    EXPECT_TRUE(hookErrors.empty());
}

TEST_F(FrameworkTest, ActivitingFollowsTheRootsLifetime) {
    EXPECT_FALSE(Framework::FrameworkActiviting());
    Framework* root = AddRoot();
    EXPECT_TRUE(Framework::FrameworkActiviting());

    rt::Object::Destroy(root->gameObject());
    // Destroy only marks the object, so the root counts as active until the next Step.
    EXPECT_TRUE(Framework::FrameworkActiviting()) << "destruction is carried out at the end of the frame";
    Step();
    EXPECT_FALSE(Framework::FrameworkActiviting());
}

TEST_F(FrameworkTest, QuittingIsRaisedOnQuitAndStaysRaised) {
    AddRoot();
    Step();
    EXPECT_FALSE(Framework::IsApplicationQuitting());
    engine->Shutdown();
    EXPECT_TRUE(Framework::IsApplicationQuitting());
    EXPECT_FALSE(Framework::FrameworkActiviting());
    // A further frame after shutdown must not lower the flag again.
    Step();
    EXPECT_TRUE(Framework::IsApplicationQuitting());
}

struct PassTimeCase {
    const char* label;
    float timeScale;
    float lateElapse;  // expected scaled value for a 1/60 s frame
};

class FrameworkPassTimeTest : public FrameworkTest, public ::testing::WithParamInterface<PassTimeCase> {};

// The scale applies only to the first value: at 0.5 a frame passes 0.5/60 and 1/60. At scale 0 the
// pass still runs, with 0 as its elapsed game time.
TEST_P(FrameworkPassTimeTest, LatePassGetsTheScaledThenUnscaledFrameDelta) {
    const PassTimeCase& c = GetParam();
    AddRoot();
    ProbeEntity entity("camera");
    Framework::AddLateUpdateEntity(&entity);
    rt::Time::SetTimeScale(c.timeScale);
    Step(1, 1.0 / 60.0);
    ASSERT_EQ(entity.late.size(), 1u);
    EXPECT_FLOAT_EQ(entity.late[0].first, c.lateElapse);
    EXPECT_FLOAT_EQ(entity.late[0].second, 1.0f / 60.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FrameworkPassTimeTest,
                         ::testing::Values(PassTimeCase{"Normal", 1.0f, 1.0f / 60.0f},
                                           PassTimeCase{"Half", 0.5f, 0.5f / 60.0f},
                                           PassTimeCase{"Paused", 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FrameworkTest, FixedPassGetsTheFixedStepThenItsUnscaledLength) {
    AddRoot();
    ProbeEntity entity("bus");
    Framework::AddFixedUpdateEntity(&entity);
    rt::Time::SetTimeScale(0.5f);
    Step(1, 0.05);  // 0.025 s of game time: one 0.02 s step
    ASSERT_EQ(entity.fixed.size(), 1u);
    EXPECT_FLOAT_EQ(entity.fixed[0].first, 0.02f);
    // The fixed step is turned back into real time by dividing by the scale: 0.02 / 0.5 = 0.04.
    EXPECT_FLOAT_EQ(entity.fixed[0].second, 0.04f);
}

TEST_F(FrameworkTest, PassesRunAfterEveryComponentOfTheirPhase) {
    std::vector<std::string> order;
    // Runs after the root in every phase, yet must still come before the root's passes.
    struct LateComer : rt::Component {
        std::vector<std::string>* order = nullptr;
        // A high order puts this component after the root, so a root that ran its passes directly
        // in its own turn would record the entity first.
        int ExecutionOrder() const override { return 1000; }
        void FixedUpdate() override { order->push_back("component.fixed"); }
        void LateUpdate() override { order->push_back("component.late"); }
    };
    AddRoot();
    Spawn("other")->AddComponent<LateComer>()->order = &order;
    // One entity joins both lists, so a single shared vector shows the order across the two
    // phases.
    struct Recorder : Game::GameEntityLogic {
        std::vector<std::string>* order;
        explicit Recorder(std::vector<std::string>* order) : order(order) {}
        void OnLateUpdate(float, float) override { order->push_back("entity.late"); }
        void OnFixedUpdate(float, float) override { order->push_back("entity.fixed"); }
    } entity(&order);
    Framework::AddLateUpdateEntity(&entity);
    Framework::AddFixedUpdateEntity(&entity);

    // A frame of 0.02 s holds exactly one fixed step, so each hook adds one entry, the fixed phase
    // before the late one.
    Step(1, 0.02);
    EXPECT_EQ(order,
              (std::vector<std::string>{"component.fixed", "entity.fixed", "component.late", "entity.late"}));
}

TEST_F(FrameworkTest, AnEntityErrorEndsThePassForThisFrame) {
    AddRoot();
    ProbeEntity first("first"), second("second");
    for (ProbeEntity* entity : {&first, &second}) {
        // Both entities throw, so the result does not depend on the order in which the list is
        // visited.
        entity->onLate = [] { throw std::runtime_error("late failed"); };
        Framework::AddLateUpdateEntity(entity);
    }
    Step(2);
    // Whichever runs first throws, so the other is skipped: one visit per frame in all.
    EXPECT_EQ(first.late.size() + second.late.size(), 2u);
    // One error per frame also shows that a failed pass does not stop the next frame's pass or
    // drop the entities from the list.
    ASSERT_EQ(hookErrors.size(), 2u);
    // The error is reported under the root's own hook, as the entity is called from there.
    EXPECT_EQ(hookErrors[0].hook, "Framework.LateUpdate");
    EXPECT_EQ(hookErrors[0].message, "late failed");
}

TEST_F(FrameworkTest, DisabledRootRunsNoPasses) {
    Framework* root = AddRoot();
    ProbeEntity entity("npc");
    Framework::AddLateUpdateEntity(&entity);
    // Disabling the root pauses the passes but keeps the membership: the entity is visited again
    // without being added a second time.
    root->SetEnabled(false);
    Step(2);
    EXPECT_TRUE(entity.late.empty());
    root->SetEnabled(true);
    Step();
    // The two frames missed while disabled are not made up for.
    EXPECT_EQ(entity.late.size(), 1u);
}

TEST_F(FrameworkTest, ManagerHandlesAreResolvedWhenTheRootStarts) {
    // Managers of the launch scene created after the root still count: Start comes after creation.
    AddRoot();
    rt::GameObject* managers = Spawn("GameFramework");
    auto* base = managers->AddComponent<rt::BaseComponent>();
    auto* events = managers->AddComponent<rt::EventManager>();
    auto* procedures = managers->AddComponent<rt::ProcedureManager>();
    EXPECT_EQ(Framework::BaseComponent(), nullptr) << "not before the root starts";
    EXPECT_EQ(Framework::EventComponent(), nullptr);

    Step();
    EXPECT_EQ(Framework::BaseComponent(), base);
    EXPECT_EQ(Framework::EventComponent(), events);
    EXPECT_EQ(Framework::ProcedureComponent(), procedures);

    rt::Object::Destroy(managers);
    // Destruction is carried out during this frame, and only then does the handle read as null.
    Step();
    EXPECT_EQ(Framework::EventComponent(), nullptr) << "a destroyed manager is absent";
}

TEST_F(FrameworkTest, ListsActOnNothingWithoutARoot) {
    ProbeEntity entity("orphan");
    EXPECT_NO_THROW(Framework::AddLateUpdateEntity(&entity));
    // With a root, removing an entity that never joined throws; without one there is no list to
    // check, so the call does nothing.
    EXPECT_NO_THROW(Framework::RemoveFixedUpdateEntity(&entity));
}

}  // namespace
