/*
 * Drives rt::EventManager through whole engine frames and checks where in a frame its events reach
 * their handlers. The Probe component and the OnPing handler append to one shared log, so the
 * order of its strings is the order of the calls. SetUp creates the manager and the probe, steps
 * once so that the probe starts, then empties the log, which leaves each test at a frame boundary.
 * From there the tests fire events before, during and after the component updates and compare the
 * log with the expected sequence.
 */
#include "platform/framework/event_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace {

using test::TestWorld;

// At namespace scope because OnPing is a plain function with no object to write to. SetUp clears
// it, so no entries carry over between tests.
std::vector<std::string> log;

class PingArgs : public rt::GameEventArgs {
public:
    PingArgs() { ++alive; }
    ~PingArgs() override { --alive; }
    static int UniqueId() { return 100; }
    int Id() const override { return UniqueId(); }
    void Clear() override { tag.clear(); }

    static PingArgs* Create(std::string tag) {
        // Acquire may return a recycled object, so the tag is set on every creation and not in a
        // constructor.
        auto* e = rt::ReferencePool::Acquire<PingArgs>();
        e->tag = std::move(tag);
        return e;
    }

    // Constructed minus destroyed instances. Objects resting in the pool still count, so only real
    // freeing lowers it, not recycling.
    static inline int alive = 0;
    std::string tag;
};

// Logs its Update and LateUpdate, and fires what it is told to from either.
class Probe : public rt::Component {
public:
    rt::EventManager* events = nullptr;
    std::string fireInUpdate;
    std::string fireInLateUpdate;

protected:
    void Update() override {
        log.push_back("Update");
        if (!fireInUpdate.empty()) events->Fire(this, PingArgs::Create(fireInUpdate));
        // Emptied after firing so that setting the field once gives one event, not one in every
        // later frame.
        fireInUpdate.clear();
    }
    void LateUpdate() override {
        log.push_back("LateUpdate");
        if (!fireInLateUpdate.empty()) events->Fire(this, PingArgs::Create(fireInLateUpdate));
        fireInLateUpdate.clear();
    }
};

void OnPing(void*, rt::GameEventArgs& e) {
    log.push_back("ping " + static_cast<PingArgs&>(e).tag);
}

class EventManagerTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        log.clear();
        events = Spawn("Framework")->AddComponent<rt::EventManager>();
        probe = Spawn("Probe")->AddComponent<Probe>();
        probe->events = events;
        Step();  // starts the probe
        log.clear();
    }

    rt::EventManager* events = nullptr;
    Probe* probe = nullptr;
};

TEST_F(EventManagerTest, QueuedEventsRunOncePerFrameAfterTheUpdates) {
    events->Subscribe(PingArgs::UniqueId(), &OnPing);
    events->Fire(nullptr, PingArgs::Create("before"));
    EXPECT_TRUE(log.empty()) << "Fire never runs a handler";
    EXPECT_EQ(events->EventCount(), 1);

    probe->fireInUpdate = "update";
    probe->fireInLateUpdate = "late";
    Step();
    // "before" was queued ahead of the frame and "update" during it, so both are dispatched, in
    // firing order, between the two hooks. "late" is fired after that point and stays behind as
    // the single queued event.
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "ping before", "ping update", "LateUpdate"}));
    EXPECT_EQ(events->EventCount(), 1) << "fired after the dispatch: waits for the next frame";

    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "ping late", "LateUpdate"}));
}

TEST_F(EventManagerTest, FireNowRunsAtOnceAndUnheardEventsAreRecycled) {
    events->Subscribe(PingArgs::UniqueId(), &OnPing);
    events->FireNow(nullptr, PingArgs::Create("now"));
    EXPECT_EQ(log, (std::vector<std::string>{"ping now"}));

    events->Unsubscribe(PingArgs::UniqueId(), &OnPing);
    PingArgs* unheard = PingArgs::Create("unheard");
    events->Fire(nullptr, unheard);
    EXPECT_NO_THROW(Step());
    EXPECT_TRUE(hookErrors.empty());
    EXPECT_TRUE(unheard->tag.empty()) << "cleared and back in the pool";
    // Getting the same pointer back shows that the unheard event was released to the pool. The
    // next line releases it again so that it does not stay in use.
    EXPECT_EQ(PingArgs::Create("again"), unheard);
    rt::ReferencePool::Release(unheard);
}

TEST_F(EventManagerTest, ADisabledManagerKeepsItsQueueUntilEnabled) {
    events->Subscribe(PingArgs::UniqueId(), &OnPing);
    events->SetEnabled(false);
    events->Fire(nullptr, PingArgs::Create("held"));
    Step(3);
    // The probe keeps logging its own hooks during these three frames, so only the ping entries
    // are counted.
    EXPECT_EQ(std::count(log.begin(), log.end(), "ping held"), 0);
    EXPECT_EQ(events->EventCount(), 1);

    events->SetEnabled(true);
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "ping held", "LateUpdate"}));
}

TEST_F(EventManagerTest, AHandlerErrorIsReportedAndTheQueueGoesOnNextFrame) {
    events->Subscribe(
        PingArgs::UniqueId(), +[](void*, rt::GameEventArgs& e) {
            if (static_cast<PingArgs&>(e).tag == "bad") throw std::runtime_error("bad ping");
            OnPing(nullptr, e);
        });
    events->Fire(nullptr, PingArgs::Create("bad"));
    events->Fire(nullptr, PingArgs::Create("good"));

    Step();
    ASSERT_EQ(hookErrors.size(), 1u);
    EXPECT_EQ(hookErrors[0].hook, "rt::EventManager.Update");
    EXPECT_EQ(hookErrors[0].message, "bad ping");
    // Two events were queued and the throwing one was already taken off, which leaves 2 - 1 = 1
    // for the next frame.
    EXPECT_EQ(events->EventCount(), 1);
    Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "ping good"), 1);
}

TEST_F(EventManagerTest, DestroyingTheManagerShutsItsPoolDown) {
    events->Subscribe(PingArgs::UniqueId(), &OnPing);
    // With no free PingArgs left, the later Create has to allocate and raises `alive` by one. Were
    // a pooled object reused and then freed, the count would end one below aliveBefore and the
    // comparison would fail.
    rt::ReferencePool::ClearAll();
    const int aliveBefore = PingArgs::alive;
    // Fired after this frame's dispatch, so still queued when the manager goes at the end of the frame.
    probe->fireInLateUpdate = "dropped";
    rt::Object::Destroy(events);
    Step();
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::EventManager>(), nullptr);
    EXPECT_EQ(PingArgs::alive, aliveBefore) << "the queued event was freed with the pool";
    EXPECT_EQ(std::count(log.begin(), log.end(), "ping dropped"), 0);
}

}  // namespace
