/*
 * Tests the procedure manager and the state machine type ProcedureFsm by having procedures write
 * their hooks into one shared event list. The manager tests run through a world's frames and
 * compare that list in exact order, so a hook that is missing, repeated or moved fails them. The
 * last test drives the state machine directly, without a world, and looks at what it refuses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/framework.h"
#include "procedure/game_procedure_base.h"
#include "support/test_world.h"

namespace {

// Shared by all procedures so that their hooks appear in one sequence. It outlives a single test,
// which is why the manager fixture clears it in SetUp.
std::vector<std::string> events;

// A procedure that logs its hooks as "<label>.<hook>" and keeps the last deltas it was given.
class LoggingProcedure : public Game::GameProcedureBase {
public:
    explicit LoggingProcedure(const char* label) : label(label) {}

    // Negative until the first OnUpdate, so a procedure that was never updated cannot be mistaken
    // for one that got a zero delta.
    float lastElapse = -1;
    float lastRealElapse = -1;

protected:
    void OnInit(rt::ProcedureFsm& procedureOwner) override {
        // The base call must stay: it keeps the owner that ChangeProcedure later goes through.
        GameProcedureBase::OnInit(procedureOwner);
        Log("OnInit");
    }
    void OnEnter() override { Log("OnEnter"); }
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override {
        Log("OnUpdate");
        lastElapse = elapseSeconds;
        lastRealElapse = realElapseSeconds;
    }
    void OnLeave(bool isShutdown) override { Log(isShutdown ? "OnLeave(shutdown)" : "OnLeave"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) { events.push_back(std::string(label) + "." + hook); }

    const char* label;
};

class ProcedureB : public LoggingProcedure {
public:
    ProcedureB() : LoggingProcedure("B") {}
};

// Moves on to ProcedureB in its second frame, through the owner it kept at OnInit.
class ProcedureA : public LoggingProcedure {
public:
    ProcedureA() : LoggingProcedure("A") {}

protected:
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override {
        LoggingProcedure::OnUpdate(elapseSeconds, realElapseSeconds);
        // Testing for equality makes the request once: the first frame counts to 1, the second to
        // 2, and later values no longer match.
        if (++updates == 2) ChangeProcedure<ProcedureB>();
    }

private:
    int updates = 0;
};

class ProcedureManagerTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        events.clear();
    }

    // A is added before B, and the expected OnInit and OnDestroy sequences depend on that order.
    rt::ProcedureManager* AddManager() {
        auto* manager = Spawn("Framework")->AddComponent<rt::ProcedureManager>();
        manager->AddProcedure<ProcedureA>();
        manager->AddProcedure<ProcedureB>();
        return manager;
    }
};

TEST_F(ProcedureManagerTest, InitialisesAllThenEntersTheEntranceAtStartAndForwardsFrames) {
    rt::ProcedureManager* manager = AddManager();
    manager->SetEntranceProcedure<ProcedureA>();
    EXPECT_EQ(manager->CurrentProcedure(), nullptr) << "nothing is entered before the manager's Start";
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::ProcedureManager>(), manager);

    rt::Time::SetTimeScale(0.25f);
    // The frame lasts 0.04 s of real time, so at a time scale of 0.25 the scaled delta is 0.04 *
    // 0.25 = 0.01. The two values differ, which would expose swapped arguments.
    Step(1, 0.04);
    EXPECT_EQ(events, (std::vector<std::string>{"A.OnInit", "B.OnInit", "A.OnEnter", "A.OnUpdate"}));
    auto* a = manager->GetProcedure<ProcedureA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(manager->CurrentProcedure(), a);
    EXPECT_FLOAT_EQ(a->lastElapse, 0.01f);
    EXPECT_FLOAT_EQ(a->lastRealElapse, 0.04f);

    events.clear();
    Step(2);
    // The change happens inside A's second update: A leaves and B enters in that same frame. B's
    // first update comes in the following frame, hence a single B.OnUpdate after two steps.
    EXPECT_EQ(events, (std::vector<std::string>{"A.OnUpdate", "A.OnLeave", "B.OnEnter", "B.OnUpdate"}));
    EXPECT_EQ(manager->CurrentProcedure(), manager->GetProcedure<ProcedureB>());
}

TEST_F(ProcedureManagerTest, DestroyingTheManagerLeavesAsShutdownThenDestroysEveryProcedure) {
    rt::ProcedureManager* manager = AddManager();
    manager->SetEntranceProcedure<ProcedureB>();
    Step();
    events.clear();
    rt::Object::Destroy(manager->gameObject());
    Step();
    // Destruction takes effect after the frame's updates, so B is updated once more before it
    // leaves. A was never entered and has no OnLeave, yet it is destroyed like B.
    EXPECT_EQ(events,
              (std::vector<std::string>{"B.OnUpdate", "B.OnLeave(shutdown)", "A.OnDestroy", "B.OnDestroy"}));
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::ProcedureManager>(), nullptr);
}

TEST_F(ProcedureManagerTest, AnEntranceItDoesNotHoldFailsStartAndEntersNothing) {
    struct Unheld : Game::GameProcedureBase {};
    rt::ProcedureManager* manager = AddManager();
    // Naming an unheld type raises nothing here; the error comes up when the manager starts and
    // lands in hookErrors.
    manager->SetEntranceProcedure<Unheld>();
    Step(2);
    EXPECT_EQ(manager->CurrentProcedure(), nullptr);
    ASSERT_EQ(hookErrors.size(), 1u);
    EXPECT_NE(hookErrors[0].message.find("is not held by the procedure manager"), std::string::npos)
        << hookErrors[0].message;
    // Not even OnInit was logged, so the entrance is checked before the held procedures are
    // initialised.
    EXPECT_TRUE(events.empty());
}

TEST(ProcedureFsmTest, RefusesUnheldAndDuplicateProceduresAndChangesBeforeStart) {
    std::vector<std::unique_ptr<rt::ProcedureBase>> twice;
    twice.push_back(std::make_unique<ProcedureA>());
    // The instances are distinct objects; it is the repeated type that is refused, since
    // procedures are looked up by type.
    twice.push_back(std::make_unique<ProcedureA>());
    EXPECT_THROW(rt::ProcedureFsm{std::move(twice)}, std::invalid_argument);

    std::vector<std::unique_ptr<rt::ProcedureBase>> one;
    one.push_back(std::make_unique<ProcedureA>());
    rt::ProcedureFsm fsm(std::move(one));
    // ProcedureA is held by this machine, so the refusal can come only from its not having been
    // started.
    EXPECT_THROW(fsm.ChangeProcedure<ProcedureA>(), std::logic_error) << "not running yet";
    fsm.Start(typeid(ProcedureA));
    EXPECT_THROW(fsm.ChangeProcedure<ProcedureB>(), std::invalid_argument);
    EXPECT_EQ(fsm.CurrentProcedure(), fsm.GetProcedure<ProcedureA>())
        << "a refused change keeps the current one";
    fsm.Shutdown();
    EXPECT_FALSE(fsm.IsRunning());
    // Shutdown is final: a machine that was shut down cannot be started again, even with a
    // procedure it held.
    EXPECT_THROW(fsm.Start(typeid(ProcedureA)), std::logic_error);
}

}  // namespace
