#include "entity/game_entity_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/common_utility.h"
#include "core/core_world.h"
#include "core/game_logic_exception.h"
#include "entity/component_probe.h"
#include "entity/owner_bound_component_base.h"

// Named (not anonymous) so the type names in messages are predictable.
namespace EntityTest {

class BusLogic : public Game::GameEntityLogic {};
class CarLogic : public Game::GameEntityLogic {};

// Typed components check their owner's class when attached.
struct Bumper : Game::SpecificEntityComponentBase<CarLogic> {
    int ID() const override { return 5001; }
};
struct ICarLike {
    virtual ~ICarLike() = default;
};
struct Horn : Game::SpecificInterfaceComponentBase<ICarLike> {
    int ID() const override { return 5002; }
};

}  // namespace EntityTest

namespace {

using EntityTest::Bumper;
using EntityTest::BusLogic;
using EntityTest::CarLogic;
using EntityTest::Horn;
using Game::EntityComponentPriority;
using test::ComponentProbe;
using Journal = std::vector<std::string>;

// A shown entity under a parent object, on a world with an application root.
class GameEntityLogicTest : public test::CoreWorld {
protected:
    void SetUp() override {
        CoreWorld::SetUp();
        AddRoot();
        Step();
        parent = Spawn("Group");
        rt::GameObject* object = Spawn("Bus01");
        object->transform()->SetParent(parent->transform());
        entity = object->AddComponent<BusLogic>();
        entity->OnInit(nullptr);
        entity->OnShow(nullptr);
    }

    std::shared_ptr<ComponentProbe> Attach(const std::string& name,
                                           int priority = EntityComponentPriority::Common) {
        auto probe = std::make_shared<ComponentProbe>(name, nextId++, &journal, priority);
        entity->AddComponent(probe);
        return probe;
    }
    void Update() { entity->OnUpdate(0.1f, 0.1f); }
    // The journal's entries with the given suffix, in order.
    Journal Events(const std::string& suffix) const {
        Journal matching;
        for (const std::string& line : journal) {
            if (line.ends_with(suffix)) matching.push_back(line.substr(0, line.size() - suffix.size()));
        }
        return matching;
    }

    rt::GameObject* parent = nullptr;
    BusLogic* entity = nullptr;
    Journal journal;
    int nextId = 1000;
};

TEST_F(GameEntityLogicTest, RunsByPriorityThenAttachOrder) {
    Attach("a");
    Attach("b");
    Attach("engine", EntityComponentPriority::CarEngine);
    Attach("route", EntityComponentPriority::RouteFinder);
    Attach("c");
    Update();
    EXPECT_EQ(Events(".update"), (Journal{"route", "a", "b", "c", "engine"}));
}

struct DetachCase {
    const char* label;
    bool victimFirst;    // the victim's node lies before the detaching component's
    Journal secondPass;  // who runs in the pass after the detach
};

class DetachDuringLoopTest : public GameEntityLogicTest, public ::testing::WithParamInterface<DetachCase> {};

// A detached component is never run again; it leaves the list when a loop next reaches it.
TEST_P(DetachDuringLoopTest, DetachedComponentIsSkippedAndDroppedLazily) {
    const DetachCase& c = GetParam();
    std::shared_ptr<ComponentProbe> victim;
    std::shared_ptr<ComponentProbe> detacher;
    if (c.victimFirst) {
        victim = Attach("victim");
        detacher = Attach("detacher");
    } else {
        detacher = Attach("detacher");
        victim = Attach("victim");
    }
    detacher->onUpdate = [&] {
        detacher->RemoveEntityComponent(*victim);
        detacher->onUpdate = nullptr;
    };
    Update();
    EXPECT_FALSE(entity->ContainComponent(victim->ID()));
    EXPECT_EQ(entity->GetComponent(victim->ID()), nullptr);
    // Dropped in the same pass only when the walk still had to reach it.
    EXPECT_EQ(victim->OwnerEntity() == nullptr, !c.victimFirst);

    journal.clear();
    Update();
    EXPECT_EQ(Events(".update"), c.secondPass);
    EXPECT_EQ(victim->OwnerEntity(), nullptr);
    EXPECT_EQ(victim.use_count(), 1);  // the entity let go of it
}

INSTANTIATE_TEST_SUITE_P(Order, DetachDuringLoopTest,
                         ::testing::Values(DetachCase{"VictimAhead", true, {"detacher"}},
                                           DetachCase{"VictimBehind", false, {"detacher"}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(GameEntityLogicTest, ComponentAttachedDuringAStepRunsInThatPassOnlyIfBehindIt) {
    auto first = Attach("first");
    first->onUpdate = [&] {
        first->onUpdate = nullptr;
        Attach("ahead", EntityComponentPriority::RouteFinder);
        Attach("behind");
    };
    Update();
    EXPECT_EQ(Events(".update"), (Journal{"first", "behind"}));
    journal.clear();
    Update();
    EXPECT_EQ(Events(".update"), (Journal{"ahead", "first", "behind"}));
}

struct RegistrationCase {
    const char* label;
    bool late;
};

class RegistrationTest : public GameEntityLogicTest, public ::testing::WithParamInterface<RegistrationCase> {
protected:
    bool Registered() const {
        return GetParam().late ? entity->LateUpdateEnabled() : entity->FixedUpdateEnabled();
    }
    const char* Suffix() const { return GetParam().late ? ".late" : ".fixed"; }
};

// Registration follows the attached components, and changes only at the end of a per-frame update.
TEST_P(RegistrationTest, FollowsTheComponentsAtTheNextPerFrameUpdate) {
    auto plain = Attach("plain");
    auto probe = std::make_shared<ComponentProbe>("needy", nextId++, &journal);
    (GetParam().late ? probe->needLate : probe->needFixed) = true;
    entity->AddComponent(probe);
    EXPECT_FALSE(Registered());
    Update();
    EXPECT_TRUE(Registered());

    Step(3, 0.02);                                                      // one physics step per frame
    EXPECT_EQ(Events(Suffix()), (Journal{"needy", "needy", "needy"}));  // asked per component

    probe->RemoveSelf();
    EXPECT_TRUE(Registered());
    journal.clear();
    Step(1, 0.02);  // the pass drops the detached component, yet stays registered till the update
    EXPECT_TRUE(Events(Suffix()).empty());
    EXPECT_TRUE(Registered());
    Update();
    EXPECT_FALSE(Registered());
    Step(2, 0.02);
    EXPECT_TRUE(Events(Suffix()).empty());
}

INSTANTIATE_TEST_SUITE_P(Lists, RegistrationTest,
                         ::testing::Values(RegistrationCase{"Late", true}, RegistrationCase{"Fixed", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(GameEntityLogicTest, HidingDetachesEverythingWhileOwnedAndLeavesBothLists) {
    auto a = Attach("a");
    auto b = Attach("b");
    b->needLate = b->needFixed = true;
    Update();
    ASSERT_TRUE(entity->LateUpdateEnabled() && entity->FixedUpdateEnabled());
    entity->CachedTransform()->SetParent(nullptr);
    journal.clear();

    entity->OnHide(false, nullptr);
    EXPECT_EQ(journal, (Journal{"a.detach(owned)", "b.detach(owned)"}));
    EXPECT_FALSE(entity->LateUpdateEnabled() || entity->FixedUpdateEnabled());
    EXPECT_EQ(a->OwnerEntity(), nullptr);
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(entity->CachedTransform()->parent(), parent->transform());
    EXPECT_FALSE(entity->Visible());

    // Hidden: attaching is ignored. Shown again: it starts empty.
    auto refused = Attach("refused");
    EXPECT_FALSE(refused->Available());
    entity->OnShow(nullptr);
    journal.clear();
    Update();
    EXPECT_TRUE(journal.empty());
    Step(1, 0.02);
    EXPECT_TRUE(journal.empty());
}

TEST_F(GameEntityLogicTest, AComponentMayHideItsEntityFromItsStep) {
    auto hider = Attach("hider");
    auto next = Attach("next");
    hider->onUpdate = [&] { entity->OnHide(false, nullptr); };
    Update();
    EXPECT_EQ(Events(".update"), (Journal{"hider"}));
    EXPECT_EQ(next.use_count(), 1);
}

// The bus's crash clears its components and a new component may be attached in the same walk: the
// new ones stay attached (the entity holds them, the lookups find them, the registrations follow
// them) while the cleared ones are let go. The test keeps only weak references to what it attaches,
// each allocated apart from its control block, so a clear that freed them leaves the lookups reading
// freed memory.
TEST_F(GameEntityLogicTest, ComponentsAttachedAfterAClearInTheSameWalkStayAttached) {
    auto clearer = Attach("clearer");
    auto cleared = Attach("cleared");
    std::weak_ptr<ComponentProbe> behind;
    std::weak_ptr<ComponentProbe> ahead;
    const int behindId = nextId++;
    const int aheadId = nextId++;
    clearer->onUpdate = [&] {  // runs once: the clear detaches the clearer too
        entity->RemoveAllComponents();
        std::shared_ptr<ComponentProbe> fixed(new ComponentProbe("behind", behindId, &journal));
        fixed->needFixed = true;
        behind = fixed;
        entity->AddComponent(std::move(fixed));
        std::shared_ptr<ComponentProbe> first(
            new ComponentProbe("ahead", aheadId, &journal, EntityComponentPriority::RouteFinder));
        ahead = first;
        entity->AddComponent(std::move(first));
    };
    Update();

    EXPECT_TRUE(entity->ContainComponent(behindId));
    EXPECT_TRUE(entity->ContainComponent(aheadId));
    ASSERT_FALSE(behind.expired());
    ASSERT_FALSE(ahead.expired());
    EXPECT_EQ(entity->GetComponent(behindId), behind.lock().get());
    EXPECT_EQ(Events(".update"), (Journal{"clearer", "behind"}));
    EXPECT_EQ(clearer.use_count(), 1);
    EXPECT_EQ(cleared.use_count(), 1);
    EXPECT_TRUE(entity->FixedUpdateEnabled());

    journal.clear();
    Update();
    Step(1, 0.02);
    EXPECT_EQ(journal, (Journal{"ahead.update", "behind.update", "behind.fixed"}));
}

TEST_F(GameEntityLogicTest, LookupsAnswerAbsentWithoutComponentsAndForDetachedOnes) {
    EXPECT_FALSE(entity->ContainComponent(1));
    EXPECT_EQ(entity->GetComponent(1), nullptr);
    auto a = Attach("a");
    EXPECT_EQ(entity->GetComponent<ComponentProbe>(a->ID()), a.get());
    entity->RemoveAllComponentsExcept({});
    EXPECT_EQ(entity->GetComponent(a->ID()), nullptr);
    EXPECT_NE(a->OwnerEntity(), nullptr);  // detached, not yet dropped
}

TEST_F(GameEntityLogicTest, RemoveAllComponentsExceptKeepsTheListedIds) {
    auto keep = Attach("keep");
    auto drop = Attach("drop");
    entity->RemoveAllComponentsExcept({keep->ID()});
    EXPECT_TRUE(entity->ContainComponent(keep->ID()));
    EXPECT_FALSE(entity->ContainComponent(drop->ID()));
}

TEST_F(GameEntityLogicTest, ASecondComponentWithAnAttachedIdFails) {
    auto a = Attach("a");
    auto twin = std::make_shared<ComponentProbe>("twin", a->ID(), &journal);
    EXPECT_THROW(entity->AddComponent(twin), Game::GameLogicException);
    EXPECT_FALSE(twin->Available());
}

TEST_F(GameEntityLogicTest, InnerEventsRunBeforeTheFireReturns) {
    struct Ping final : rt::GameEventArgs {
        int Id() const override { return 77; }
        void Clear() override {}
    };
    int heard = 0;
    static int* counter = nullptr;
    counter = &heard;
    auto a = Attach("a");
    a->SubscribeInnerEvent(
        77, +[](void*, rt::GameEventArgs&) { ++*counter; });
    a->FireInnerEvent(a.get(), rt::ReferencePool::Acquire<Ping>());
    EXPECT_EQ(heard, 1);
}

// A normal hide keeps the entity's buffers for its next showing; only the framework's shutdown
// releases them, and one buffer can go back on its own.
TEST_F(GameEntityLogicTest, NativeBuffersAreReleasedOnShutdownOnly) {
    EXPECT_EQ(entity->NativeArrayCount<int>(), 0u);
    entity->ReleaseAllNativeArray();  // without a pool: nothing to do
    std::span<int> kept = entity->GetNativeArray<int>(4);
    std::span<int> returned = entity->GetNativeArray<int>(2);
    entity->GetNativeArray<float>(3);
    EXPECT_EQ(kept.size(), 4u);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), 0), 4);
    entity->ReleaseNativeArray(returned);
    EXPECT_EQ(entity->NativeArrayCount<int>(), 1u);

    entity->OnHide(false, nullptr);
    EXPECT_EQ(entity->NativeArrayCount<int>(), 1u);
    EXPECT_EQ(entity->NativeArrayCount<float>(), 1u);

    entity->OnShow(nullptr);
    entity->OnHide(true, nullptr);
    EXPECT_EQ(entity->NativeArrayCount<int>(), 0u);
    EXPECT_EQ(entity->NativeArrayCount<float>(), 0u);
    EXPECT_TRUE(entity->Available());  // a shutdown hide changes nothing else
}

struct PooledProbe final : Game::EntityComponentBase, rt::IReference {
    int ID() const override { return 5003; }
    void Clear() override { cleared = true; }
    bool cleared = false;
};

TEST_F(GameEntityLogicTest, APooledComponentGoesBackToThePoolOnceDropped) {
    auto pooled = Game::CommonUtility::CreateComponentFromReferencePool<PooledProbe>();
    PooledProbe* raw = pooled.get();
    EXPECT_TRUE(pooled->IsCreatedFromReferencePool());
    entity->AddComponent(std::move(pooled));
    raw->RemoveSelf();
    EXPECT_FALSE(raw->cleared);  // detached, still listed
    Update();
    EXPECT_TRUE(raw->cleared);
    EXPECT_EQ(Game::CommonUtility::CreateComponentFromReferencePool<PooledProbe>().get(), raw);
}

TEST_F(GameEntityLogicTest, TypedComponentOnAnEntityOfAnotherClassFailsWithItsMessage) {
    struct Case {
        std::shared_ptr<Game::EntityComponentBase> component;
        std::string message;
    };
    const Case cases[] = {
        {std::make_shared<Bumper>(),
         "组件 EntityTest.Bumper 附加到的实体Bus01,类型EntityTest.BusLogic,"
         "无法转换到类型 EntityTest.CarLogic 上"},
        {std::make_shared<Horn>(),
         "组件 EntityTest.Horn 附加到的实体Bus01,类型EntityTest.BusLogic,"
         "无法转换到接口 EntityTest.ICarLike 上"},
    };
    for (const Case& c : cases) {
        try {
            entity->AddComponent(c.component);
            ADD_FAILURE() << "expected a GameLogicException for " << c.message;
        } catch (const Game::GameLogicException& e) {
            EXPECT_EQ(e.what(), c.message);
            EXPECT_FALSE(c.component->Available());
        }
    }
}

TEST_F(GameEntityLogicTest, TypedComponentReachesItsOwnerTyped) {
    rt::GameObject* object = Spawn("Car01");
    auto* car = object->AddComponent<CarLogic>();
    car->OnInit(nullptr);
    car->OnShow(nullptr);
    auto bumper = std::make_shared<Bumper>();
    car->AddComponent(bumper);
    EXPECT_EQ(bumper->OwnerEntityType(), car);
    EXPECT_EQ(bumper->OwnerTransform(), object->transform());
}

}  // namespace
