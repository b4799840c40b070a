/*
 * Shows, hides and pools entities whose prefab comes from a test resource world, and records the
 * notices the event manager delivers. ShowEntity starts a load unless the group holds a pooled
 * instance; the load completes in a Step, and its success or failure notice waits for a later
 * dispatch. HideEntity recycles the logic and puts the instance back into its group's pool, where
 * a periodic release may drop it. The notice handlers capture nothing, so they reach the running
 * fixture through static pointers.
 */
#include "platform/framework/entity_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/resources/resource_world.h"
#include "platform/framework/event_manager.h"
#include "platform/scene_loader/component_type_registry.h"

namespace {

// A logic that counts its hooks.
class CountingLogic : public rt::EntityLogic {
public:
    void OnInit(void* userData) override {
        EntityLogic::OnInit(userData);
        ++inits;
    }
    void OnUpdate(float, float) override { ++updates; }
    void OnRecycle() override { ++recycles; }
    int inits = 0;
    int updates = 0;
    int recycles = 0;
};

constexpr const char* kCar = "Assets/Game/Entity/AICar/Car01.prefab";

class EntityManagerTest : public test::ResourceWorld {
protected:
    void SetUp() override {
        ResourceWorld::SetUp();
        // The name has to match the "type" in the prefab text below, which is how the loaded
        // prefab gets this component.
        rt::ComponentTypeRegistry::Register<CountingLogic>("CountingLogic");
        assets.Write(kCar, R"({"name": "Car01", "components": [{"type": "CountingLogic"}]})");
        events = manager->gameObject()->AddComponent<rt::EventManager>();
        entities = manager->gameObject()->AddComponent<rt::EntityManager>();
        events->Subscribe(
            rt::ShowEntitySuccessEventArgs::EventId(), +[](void*, rt::GameEventArgs& e) {
                // The downcast relies on the subscription: this handler is registered for the
                // success event's id alone.
                successes->push_back(static_cast<rt::ShowEntitySuccessEventArgs&>(e).entity);
            });
        events->Subscribe(
            rt::ShowEntityFailureEventArgs::EventId(), +[](void*, rt::GameEventArgs& e) {
                failures->push_back(static_cast<rt::ShowEntityFailureEventArgs&>(e).errorMessage);
            });
        // Each test has a new fixture, so the static pointers must be aimed at its vectors before
        // any notice is dispatched; the previous test's vectors are gone.
        successes = &shown;
        failures = &failed;
    }
    void Show(int id, const std::string& group = "Car") {
        entities->ShowEntity(id, &typeid(CountingLogic), kCar, group, 0);
    }
    CountingLogic* Logic(int id) const {
        rt::Entity* entity = entities->GetEntity(id);
        // Null means either that no such entity is shown or that its logic has another type.
        return entity != nullptr ? dynamic_cast<CountingLogic*>(entity->Logic()) : nullptr;
    }

    static inline std::vector<rt::Entity*>* successes = nullptr;
    static inline std::vector<std::string>* failures = nullptr;
    std::vector<rt::Entity*> shown;
    std::vector<std::string> failed;
    rt::EventManager* events = nullptr;
    rt::EntityManager* entities = nullptr;
};

TEST_F(EntityManagerTest, ShowsAfterTheLoadAndQueuesTheSuccessNotice) {
    ASSERT_TRUE(entities->AddEntityGroup("Car", 10, 5, 60, 0));
    // A group name can be added once; the differing settings do not matter.
    EXPECT_FALSE(entities->AddEntityGroup("Car", 1, 1, 1, 0));
    Show(7);
    EXPECT_TRUE(entities->IsLoadingEntity(7));
    Step();  // the asset arrives and the entity is shown; the notice waits for the next dispatch
    ASSERT_NE(Logic(7), nullptr);
    EXPECT_TRUE(Logic(7)->Available());
    EXPECT_EQ(entities->GetEntity(7)->Id(), 7);
    Step();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], entities->GetEntity(7));
    // A lower bound, so the test does not depend on whether the entity is already updated in the
    // frame that shows it.
    EXPECT_GE(Logic(7)->updates, 1);
}

TEST_F(EntityManagerTest, RejectsMisuse) {
    entities->AddEntityGroup("Car", 10, 5, 60, 0);
    // No Step follows, so id 1 is still loading when the "loading id" case asks for it again.
    Show(1);
    struct Case {
        const char* label;
        std::function<void()> call;
        const char* message;
    };
    // The other cases use ids of their own, so each call breaks only the rule it names.
    const Case cases[] = {
        {"no logic type", [&] { entities->ShowEntity(2, nullptr, kCar, "Car", 0); },
         "Entity type is invalid."},
        {"loading id", [&] { Show(1); }, "Entity '1' is already being loaded."},
        {"unknown group", [&] { Show(3, "Boat"); }, "Entity group 'Boat' is not exist."},
        {"unknown id", [&] { entities->HideEntity(9); }, "Can not find entity '9'."},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only if the call returns normally. An exception of another type is not
            // caught below and fails the whole test.
            ADD_FAILURE() << c.label << ": expected std::logic_error";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.label;
        }
    }
}

TEST_F(EntityManagerTest, AFailedLoadQueuesTheFailureNotice) {
    entities->AddEntityGroup("Car", 10, 5, 60, 0);
    entities->ShowEntity(1, &typeid(CountingLogic), "Assets/Game/Entity/AICar/Missing.prefab", "Car", 0);
    // One step for the load to fail and one for the queued notice to be dispatched.
    Step(2);
    EXPECT_EQ(failed.size(), 1u);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(entities->IsLoadingEntity(1));
}

// Pooled instances go once unused past the expire time, or beyond the capacity at a release tick.
struct ReleaseCase {
    // Doubles as the test name suffix, so it must consist of letters, digits or underscores and be
    // unique.
    const char* label;
    int capacity;
    float expireTime;
    int hidden;  // instances shown at once, then all hidden
    int left;    // instances still pooled after the first release tick
};

class EntityPoolReleaseTest : public EntityManagerTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(EntityPoolReleaseTest, ReleasesAtTheAutoReleaseTick) {
    const ReleaseCase& c = GetParam();
    // The 1 is the release interval in seconds.
    entities->AddEntityGroup("Car", 1, c.capacity, c.expireTime, 0);
    // All are shown before any is hidden, so none can reuse another's instance and the pool ends
    // up with `hidden` separate ones.
    for (int id = 1; id <= c.hidden; ++id) Show(id);
    Step();
    for (int id = 1; id <= c.hidden; ++id) entities->HideEntity(id);
    rt::EntityGroup* group = entities->GetEntityGroup("Car");
    // Hiding does not enforce the capacity: with a capacity of 1, all three instances are still
    // pooled here.
    EXPECT_EQ(group->InstanceCount(), c.hidden);
    // Just long enough for the first release tick. With capacity 1, two of three go; with an
    // expire time of 0.5 all three go; with capacity 5 and 60 seconds none do.
    StepSeconds(1.1);
    EXPECT_EQ(group->InstanceCount(), c.left);
}

INSTANTIATE_TEST_SUITE_P(Groups, EntityPoolReleaseTest,
                         ::testing::Values(ReleaseCase{"WithinCapacityNotExpired", 5, 60, 3, 3},
                                           ReleaseCase{"BeyondCapacity", 1, 60, 3, 1},
                                           ReleaseCase{"Expired", 5, 0.5f, 3, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(EntityManagerTest, HideRecyclesAndAReshowReusesThePooledInstance) {
    entities->AddEntityGroup("Car", 10, 5, 60, 0);
    Show(1);
    Step();
    // Fetched before hiding, because the lookup by id finds nothing afterwards. The pooled
    // instance keeps the pointer valid.
    CountingLogic* logic = Logic(1);
    ASSERT_NE(logic, nullptr);
    entities->HideEntity(1);
    EXPECT_EQ(logic->recycles, 1);
    EXPECT_FALSE(logic->Available());
    EXPECT_FALSE(entities->HasEntity(1));

    Show(2);  // no load: shown inside the call
    EXPECT_EQ(Logic(2), logic);
    // OnInit belongs to the instance, not to the showing, so reuse under a new id does not run it
    // again.
    EXPECT_EQ(logic->inits, 1);
    EXPECT_TRUE(logic->Available());
}

}  // namespace
