/*
 * Drives a registry of systems through simulated frames and pins when a system is enabled,
 * updated, disabled and destroyed. The probe systems append to file-level lists, which stay
 * readable after a system itself is gone. Tests create systems, step a frame and compare the
 * logged lines in order. The rule behind many of them is that removal counts at once for lookups,
 * while the update list keeps its node, and so the object, until a walk reaches it.
 */
#include "core/system_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/core_world.h"
#include "core/game_logic_exception.h"
#include "core/game_system.h"
#include "core/system_priority.h"

namespace {

using Game::SystemEntry;

// What the probe systems did, in order, as "<name>.<hook>".
std::vector<std::string> journal;
// One-letter names from the probe destructors, kept apart from the journal because destruction can
// come a frame later than OnDisable.
std::vector<std::string> destroyed;

// A probe system class per name, so each has its own class id. Behaviour is injected per test.
template <char Name>
class Probe : public Game::GameSystem<Probe<Name>> {
    using Base = Game::GameSystem<Probe<Name>>;

public:
    // Arguments given to Create follow the key into this constructor, which is how a test picks a
    // priority.
    explicit Probe(typename Base::CreateKey key, int priority = Game::SystemPriority::Common)
        : Base(key), priority(priority) {}
    ~Probe() override { destroyed.push_back(std::string(1, Name)); }

    int Priority() const override { return priority; }
    void OnUpdate(float, float) override {
        journal.push_back(std::string(1, Name) + ".Update");
        // The injected action runs after the line is logged, so whatever it triggers appears
        // behind this system's own Update line.
        if (onUpdate) onUpdate();
    }
    void OnEnable() override {
        Base::OnEnable();
        journal.push_back(std::string(1, Name) + ".OnEnable(" + std::to_string(initialValue) + ")");
    }
    void OnDisable() override {
        Base::OnDisable();
        journal.push_back(std::string(1, Name) + ".OnDisable");
    }

    std::function<void()> onUpdate;

private:
    int priority;
    int initialValue = 42;  // a subclass initial value OnEnable must already see
};

// A plainly named system, for the message that names the class.
class SaveProbeSystem : public Game::GameSystem<SaveProbeSystem> {
public:
    explicit SaveProbeSystem(CreateKey key) : GameSystem(key) { ++constructed; }
    ~SaveProbeSystem() override { ++released; }
    void OnEnable() override {
        GameSystem::OnEnable();
        ++enabled;
    }
    // The counters are static because the rejected duplicate is gone before a test could look at
    // it. They keep their values between tests, so the test that reads them sets them to zero
    // first.
    static inline int constructed = 0;
    static inline int enabled = 0;
    static inline int released = 0;
};

using A = Probe<'A'>;
using B = Probe<'B'>;
using C = Probe<'C'>;

class SystemEntryTest : public test::CoreWorld {
protected:
    void SetUp() override {
        CoreWorld::SetUp();
        AddRoot();
        AddRegistry();
        // The lists are globals, so lines left by an earlier test, including its teardown, must go
        // before this one starts.
        journal.clear();
        destroyed.clear();
    }
    // The updates logged by the next frame.
    std::vector<std::string> Frame() {
        // Dropping the older lines first means the result holds just this step. It carries any
        // hook that ran in it, such as OnEnable or OnDisable, not Update lines alone.
        journal.clear();
        Step();
        return journal;
    }
};

using Lines = std::vector<std::string>;

TEST_F(SystemEntryTest, CreatingRegistersAndEnablesAfterTheSubclassInitialValues) {
    A* a = Game::SystemBase::Create<A>();
    EXPECT_EQ(journal, (Lines{"A.OnEnable(42)"}));
    EXPECT_EQ(A::Get(), a);
    EXPECT_TRUE(a->Available());
    EXPECT_TRUE(SystemEntry::ContainSystem(A::UniqueId()));
    EXPECT_EQ(a->ID(), A::UniqueId());
    EXPECT_EQ(a->Priority(), Game::SystemPriority::Common);
    EXPECT_EQ(B::Get(), nullptr);
}

TEST_F(SystemEntryTest, EqualPrioritiesUpdateInCreationOrderEveryFrame) {
    Game::SystemBase::Create<A>();
    Game::SystemBase::Create<B>();
    Game::SystemBase::Create<C>();
    EXPECT_EQ(Frame(), (Lines{"A.Update", "B.Update", "C.Update"}));
    EXPECT_EQ(Frame(), (Lines{"A.Update", "B.Update", "C.Update"}));
}

TEST_F(SystemEntryTest, LowerPriorityCreatedDuringAWalkRunsFirstFromTheNextWalk) {
    A* a = Game::SystemBase::Create<A>();
    Game::SystemBase::Create<B>();
    a->onUpdate = [a] {
        a->onUpdate = nullptr;
        Game::SystemBase::Create<C>(Game::SystemPriority::MotorcycleRespawnSystem);
    };
    // C sorts ahead of A, a place the walk has already passed, so this frame shows only its
    // OnEnable. The next walk starts at the head and meets C first.
    EXPECT_EQ(Frame(), (Lines{"A.Update", "C.OnEnable(42)", "B.Update"}));
    EXPECT_EQ(Frame(), (Lines{"C.Update", "A.Update", "B.Update"}));
}

TEST_F(SystemEntryTest, SystemCreatedBehindTheCurrentOneRunsInTheSameWalk) {
    A* a = Game::SystemBase::Create<A>();
    a->onUpdate = [a] {
        a->onUpdate = nullptr;
        Game::SystemBase::Create<B>();
    };
    // B has the same priority as A and so lands behind it, where the running walk still has to go.
    // It is enabled and updated in one frame.
    EXPECT_EQ(Frame(), (Lines{"A.Update", "B.OnEnable(42)", "B.Update"}));
}

TEST_F(SystemEntryTest, RemovedSystemIsDisabledAtOnceAndUnlinkedByTheNextWalk) {
    A* a = Game::SystemBase::Create<A>();
    Game::SystemBase::Create<B>();
    journal.clear();

    SystemEntry::RemoveSystem(A::UniqueId());
    EXPECT_EQ(journal, (Lines{"A.OnDisable"}));
    EXPECT_FALSE(a->Available());
    EXPECT_FALSE(SystemEntry::ContainSystem(A::UniqueId()));
    EXPECT_EQ(A::Get(), nullptr);
    EXPECT_TRUE(destroyed.empty()) << "the list still holds it until the walk";

    // This walk meets the removed node, skips its update and unlinks it, which lets go of the last
    // hold on A.
    EXPECT_EQ(Frame(), (Lines{"B.Update"}));
    EXPECT_EQ(destroyed, (Lines{"A"}));

    journal.clear();
    SystemEntry::RemoveSystem(A::UniqueId());  // no longer registered: nothing
    SystemEntry::RemoveSystem(C::UniqueId());  // never registered: nothing
    EXPECT_TRUE(journal.empty());
}

TEST_F(SystemEntryTest, RemoveSelfAndRemoveByObjectMeanRemoveById) {
    A* a = Game::SystemBase::Create<A>();
    B* b = Game::SystemBase::Create<B>();
    journal.clear();
    a->RemoveSelf();
    SystemEntry::RemoveSystem(b);
    // A null object is accepted and removes nothing, as the two journal lines below show.
    SystemEntry::RemoveSystem(static_cast<const Game::SystemBase*>(nullptr));
    EXPECT_EQ(journal, (Lines{"A.OnDisable", "B.OnDisable"}));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(SystemEntryTest, SystemRemovedDuringTheWalkBeforeItsTurnIsNotUpdated) {
    A* a = Game::SystemBase::Create<A>();
    Game::SystemBase::Create<B>();
    Game::SystemBase::Create<C>();
    // B's node still lies ahead of the walk at this point. The walk drops it on arrival, so B is
    // disabled and destroyed in the same frame without an update.
    a->onUpdate = [] { SystemEntry::RemoveSystem(B::UniqueId()); };
    EXPECT_EQ(Frame(), (Lines{"A.Update", "B.OnDisable", "C.Update"}));
    EXPECT_EQ(destroyed, (Lines{"B"}));
}

TEST_F(SystemEntryTest, RecreatedAfterRemovalRunsLastWhileTheOldNodeIsUnlinked) {
    Game::SystemBase::Create<A>();
    Game::SystemBase::Create<B>();
    Game::SystemBase::Create<C>();
    SystemEntry::RemoveSystem(A::UniqueId());
    // Removal has already freed the id, so this is no duplicate even though the old node is still
    // linked. The new node goes behind B and C, which share its priority, and the old one at the
    // front is unlinked by the next walk.
    A* again = Game::SystemBase::Create<A>();
    EXPECT_EQ(A::Get(), again);
    EXPECT_EQ(again->ID(), A::UniqueId());

    EXPECT_EQ(Frame(), (Lines{"B.Update", "C.Update", "A.Update"}));
    EXPECT_EQ(destroyed, (Lines{"A"})) << "the old instance is released once its node is unlinked";
    EXPECT_EQ(Frame(), (Lines{"B.Update", "C.Update", "A.Update"}));
}

TEST_F(SystemEntryTest, DuplicateCreationFailsAndLeavesTheRegistryUnchanged) {
    SaveProbeSystem::constructed = SaveProbeSystem::enabled = SaveProbeSystem::released = 0;
    SaveProbeSystem* first = Game::SystemBase::Create<SaveProbeSystem>();
    Game::SystemBase::Create<A>();
    try {
        Game::SystemBase::Create<SaveProbeSystem>();
        FAIL() << "expected a GameLogicException";
    } catch (const Game::GameLogicException& e) {
        EXPECT_STREQ(e.what(), "重复添加System. type SaveProbeSystem");
    }
    // The duplicate is found only after the second object has been constructed. That makes two
    // constructions, one enable and, once the exception has left Create, one release.
    EXPECT_EQ(SaveProbeSystem::constructed, 2);
    EXPECT_EQ(SaveProbeSystem::enabled, 1) << "the failing system is not enabled";
    EXPECT_EQ(SaveProbeSystem::released, 1) << "the failing system is released";
    EXPECT_EQ(SaveProbeSystem::Get(), first);
    EXPECT_EQ(Frame(), (Lines{"A.Update"})) << "the update order is unchanged";
}

TEST_F(SystemEntryTest, AnUpdateErrorEndsTheWalkForThatFrame) {
    A* a = Game::SystemBase::Create<A>();
    Game::SystemBase::Create<B>();
    a->onUpdate = [a] {
        a->onUpdate = nullptr;
        throw std::runtime_error("save failed");
    };
    // The exception leaves the walk before B's turn and is recorded in hookErrors. The action has
    // cleared itself, so the following frame updates both systems again.
    EXPECT_EQ(Frame(), (Lines{"A.Update"}));
    ASSERT_EQ(hookErrors.size(), 1u);
    EXPECT_EQ(hookErrors[0].message, "save failed");
    EXPECT_EQ(Frame(), (Lines{"A.Update", "B.Update"}));
}

TEST_F(SystemEntryTest, NothingIsFoundOnceTheRegistryIsDestroyed) {
    Game::SystemBase::Create<A>();
    // The spine object carries the SystemEntry component, so destroying it takes the registry
    // away. Lookups then answer null or false, whereas Create throws.
    rt::Object::Destroy(spine);
    Step();
    EXPECT_EQ(SystemEntry::GetSystem(A::UniqueId()), nullptr);
    EXPECT_EQ(A::Get(), nullptr);
    EXPECT_FALSE(SystemEntry::ContainSystem(A::UniqueId()));
    EXPECT_THROW(Game::SystemBase::Create<B>(), std::logic_error);
}

TEST_F(SystemEntryTest, DisablingTheRegistryDisablesEverySystemOnceAndEmptiesIt) {
    Game::SystemBase::Create<A>();
    Game::SystemBase::Create<B>();
    Game::SystemBase::Create<C>();
    // C logs its OnDisable here, before the journal is cleared, yet its node stays linked. Hence
    // two disable lines below but three destructions.
    SystemEntry::RemoveSystem(C::UniqueId());  // already unavailable: not disabled again
    // A value other than 1 makes the reset to 1 visible.
    rt::Time::SetTimeScale(0.25f);
    journal.clear();

    spine->GetComponent<SystemEntry>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(rt::Time::timeScale(), 1.0f);
    // Sorted because the order in which the systems are disabled is not pinned.
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (Lines{"A.OnDisable", "B.OnDisable"}));
    EXPECT_EQ(destroyed.size(), 3u) << "both collections are emptied";
    EXPECT_EQ(A::Get(), nullptr);

    // Enabling again brings no system back; the registry starts empty.
    spine->GetComponent<SystemEntry>()->SetEnabled(true);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(SystemEntryTest, QuitResetsTheTimeScaleButDisablesNoSystem) {
    Game::SystemBase::Create<A>();
    Game::SystemBase::Create<B>();
    rt::Time::SetTimeScale(0.0f);
    // Drops the two creation lines, so any OnDisable during shutdown would be the only entry.
    journal.clear();

    engine->Shutdown();
    EXPECT_FLOAT_EQ(rt::Time::timeScale(), 1.0f);
    EXPECT_TRUE(journal.empty()) << "no OnDisable on quit";
    EXPECT_EQ(destroyed.size(), 2u) << "the systems go with the registry at exit";
}

}  // namespace
