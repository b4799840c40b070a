/*
 * Drives entity shows, hides and load cancellations through the static utility and checks the
 * result in the entity system, the entity groups and the resource manager. Each test writes small
 * prefabs into a scratch store, requests shows by path and group, then steps frames so that
 * pending loads can finish. A first show completes on a later frame, while one served by a pooled
 * instance completes inside the call, so where a test steps matters. Results come back through a
 * recording callback or an awaitable, and the tests cover both, including failed loads and logic
 * of the wrong class.
 */
#include "entity/entity_system.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "core/extension_utility.h"
#include "entity/entity_utility.h"
#include "entity/entity_world.h"
#include "entity/game_entity.h"
#include "platform/framework/entities/entity_logic.h"
#include "platform/scene_loader/scene_load_error.h"
#include "platform/tasks/task_errors.h"
#include "support/task_error.h"

namespace {

using Game::EntityUtility;
using Game::GameEntityLogic;
using test::TestBusEntity;
using test::TestCameraEntity;

// The framework's plain logic: a shown entity the game cannot drive.
class PlainEntityLogic : public rt::EntityLogic {};

// Fixture with one bus and one camera prefab ready to show; tests that need a missing, broken or
// foreign prefab name or write their own.
class EntitySystemTest : public test::EntityWorld {
protected:
    // The base runs first because it registers the two logic types and sets up the store that the
    // prefabs are written to.
    void SetUp() override {
        EntityWorld::SetUp();
        WritePrefab("Bus/Bus01", "TestBusEntity");
        WritePrefab("Camera/LevelCamera", "TestCameraEntity");
    }

    // Shows and records what the callback got.
    int Show(const std::string& path, const std::string& group) {
        // The callback is recorded even when its logic is null, so the size of the list counts
        // callbacks, not usable entities.
        return EntityUtility::ShowEntity(path, group,
                                         [this](GameEntityLogic* logic) { shown.push_back(logic); });
    }

    // Filled in callback order. The pointers are not owned, and a reused instance appears once per
    // showing.
    std::vector<GameEntityLogic*> shown;
};

TEST_F(EntitySystemTest, IdsCountFromOneAcrossGroupsAndCallbacksGetTheShownLogic) {
    EXPECT_EQ(Show("Bus/Bus01", "Bus"), 1);
    EXPECT_EQ(Show("Camera/LevelCamera", "Camera"), 2);
    EXPECT_EQ(Show("Bus/Bus01", "Bus"), 3);
    EXPECT_TRUE(system->IsEntityLoading(1));
    EXPECT_TRUE(shown.empty());  // loads complete on a later frame

    Step();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(dynamic_cast<TestBusEntity*>(shown[0]), nullptr);
    EXPECT_NE(dynamic_cast<TestCameraEntity*>(shown[1]), nullptr);
    EXPECT_NE(shown[0], shown[2]);  // two buses at once are two instances
    for (GameEntityLogic* logic : shown) {
        EXPECT_TRUE(logic->Available());
        EXPECT_TRUE(logic->Visible());
        EXPECT_NE(dynamic_cast<Game::GameEntity*>(logic->GetEntity()), nullptr);
    }
    // A shown entity starts out parented to its group's helper, the place a later hide returns it
    // to.
    EXPECT_EQ(shown[0]->CachedTransform()->parent(), entities->GetEntityGroup("Bus")->Helper()->transform());
    EXPECT_FALSE(system->IsEntityLoading(1));
}

TEST_F(EntitySystemTest, AHiddenInstanceIsReusedWithoutBeingInitialisedAgain) {
    const int first = Show("Bus/Bus01", "Bus");
    Step();
    ASSERT_EQ(shown.size(), 1u);
    auto* bus = dynamic_cast<TestBusEntity*>(shown[0]);
    ASSERT_NE(bus, nullptr);
    rt::Transform* helper = entities->GetEntityGroup("Bus")->Helper()->transform();
    // Without this move the parent check after the hide would pass even if hiding restored
    // nothing.
    bus->CachedTransform()->SetParent(nullptr);  // the game moves it into the level

    Game::ExtensionUtility::Hide(bus);
    EXPECT_FALSE(bus->Available());
    EXPECT_FALSE(bus->Visible());
    EXPECT_EQ(bus->CachedTransform()->parent(), helper);  // back under its initial parent
    EXPECT_EQ(bus->GetEntity()->Id(), 0);

    // A pooled instance shows inside the call, with a new id.
    const int second = Show("Bus/Bus01", "Bus");
    // Hiding does not give an id back: the same instance was 1 and is now 2.
    EXPECT_EQ(second, first + 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], bus);
    EXPECT_EQ(bus->initCount, 1);
    EXPECT_EQ(bus->GetEntity()->Id(), second);
    EXPECT_TRUE(bus->Available());
    // Still one instance after two shows, so the second came from the pool and not from a new
    // load.
    EXPECT_EQ(entities->GetEntityGroup("Bus")->InstanceCount(), 1);
}

TEST_F(EntitySystemTest, StoppingALoadCancelsItAndStoppingAShownEntityDoesNothing) {
    const int cancelled = Show("Bus/Bus01", "Bus");
    EntityUtility::TryStopEntityLoading(cancelled);
    EXPECT_FALSE(system->IsEntityLoading(cancelled));
    // More frames than a load needs, so a cancelled load that still finished would show up here.
    Step(3);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(entities->GetEntityGroup("Bus")->InstanceCount(), 0);
    // A cancelled load must also let go of the prefab asset, or its hold would never drop to zero.
    EXPECT_EQ(manager->HoldCount(Game::AssetPathUtility::GetEntityAssetPath("Bus/Bus01")), 0);

    const int kept = Show("Bus/Bus01", "Bus");
    Step();
    ASSERT_EQ(shown.size(), 1u);
    EntityUtility::TryStopEntityLoading(kept);
    EXPECT_TRUE(shown[0]->Available());
    EXPECT_TRUE(entities->HasEntity(kept));
}

// A broken prefab's show never calls back as shown: its awaiter fails with the loader's message, and a
// show nobody awaits hands that message to the unobserved-error handler, so a level cannot run on
// without its bus or its traffic unnoticed.
TEST_F(EntitySystemTest, AFailedShowReachesItsAwaiterOrTheUnobservedErrorHandler) {
    std::vector<std::string> unobserved;
    // The handler writes to a local vector by reference, so it has to be replaced before this test
    // returns.
    rt::SetUnobservedErrorHandler([&unobserved](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const rt::SceneLoadError& e) {
            unobserved.push_back(e.what());
        } catch (...) {
            unobserved.push_back("not a SceneLoadError");
        }
    });
    // The JSON stops inside the children array: the file exists but cannot be parsed, unlike
    // Bus/Missing, which has no file at all.
    assets.Write(Game::AssetPathUtility::GetEntityAssetPath("Bus/Broken"),
                 R"({"name": "Broken", "components": [{"type": "TestBusEntity"}], "children": [)");
    Show("Bus/Missing", "Bus");
    auto awaited = EntityUtility::ShowEntityAsync("Bus/Broken", "Bus");
    auto typed = EntityUtility::ShowEntityAsync<TestBusEntity>("Bus/Missing", "Bus");
    Step(3);
    // Reset ahead of the assertions, since a failing ASSERT leaves the function at once and would
    // keep a handler that refers to a dead vector.
    rt::SetUnobservedErrorHandler({});

    EXPECT_TRUE(shown.empty());
    ASSERT_TRUE(awaited.IsFaulted());
    EXPECT_NE(test::ErrorOf(awaited).find("Assets/Game/Entity/Bus/Broken.prefab"), std::string::npos)
        << test::ErrorOf(awaited);
    ASSERT_TRUE(typed.IsFaulted());
    EXPECT_NE(test::ErrorOf(typed).find("Assets/Game/Entity/Bus/Missing.prefab"), std::string::npos);
    // Three shows failed, but two have awaiters that carry their own error, which leaves one for
    // the handler.
    ASSERT_EQ(unobserved.size(), 1u);
    EXPECT_NE(unobserved[0].find("Assets/Game/Entity/Bus/Missing.prefab"), std::string::npos)
        << unobserved[0];
}

TEST_F(EntitySystemTest, NonPositiveIdsHideNothing) {
    const int id = Show("Bus/Bus01", "Bus");
    Step();
    // 0 is the id a hidden entity reports and -1 the answer of a show without a system, so passing
    // either on must leave shown entities alone.
    for (int bad : {0, -1}) EntityUtility::HideEntity(bad);
    EXPECT_TRUE(entities->HasEntity(id));
    EntityUtility::HideEntity(id);
    EXPECT_FALSE(entities->HasEntity(id));
}

// An entity asset whose logic is not one of the game's is still shown, but its callbacks and
// awaitables get an absent logic.
TEST_F(EntitySystemTest, ALogicThatIsNoGameEntityLogicReachesTheCallbackAsAbsent) {
    rt::ComponentTypeRegistry::Register<PlainEntityLogic>("PlainEntityLogic");
    WritePrefab("Npc/Plain", "PlainEntityLogic");
    const int id = Show("Npc/Plain", "Npc");
    auto awaited = EntityUtility::ShowEntityAsync("Npc/Plain", "Npc");
    Step(3);
    // One entry for two shows, because the awaited one does not go through the recording callback.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], nullptr);
    ASSERT_TRUE(awaited.IsCompleted());
    EXPECT_EQ(awaited.Result(), nullptr);
    EXPECT_TRUE(entities->HasEntity(id));
}

TEST_F(EntitySystemTest, TypedAwaitableConvertsTheShownLogic) {
    int completions = 0;
    auto bus =
        EntityUtility::ShowEntityAsync<TestBusEntity>("Bus/Bus01", "Bus", [&completions] { ++completions; });
    // A mismatched type completes with null instead of faulting; the untyped show of the same
    // prefab below proves that the camera itself loads.
    auto wrongType = EntityUtility::ShowEntityAsync<TestBusEntity>("Camera/LevelCamera", "Camera");
    auto untyped = EntityUtility::ShowEntityAsync("Camera/LevelCamera", "Camera");
    Step(3);
    ASSERT_TRUE(bus.IsCompleted() && wrongType.IsCompleted() && untyped.IsCompleted());
    EXPECT_NE(bus.Result(), nullptr);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(wrongType.Result(), nullptr);
    EXPECT_NE(dynamic_cast<TestCameraEntity*>(untyped.Result()), nullptr);
}

TEST_F(EntitySystemTest, WithoutTheSystemShowsAnswerMinusOneAndAwaitablesStayPending) {
    // The system pointer is not used after this; the calls below go through the static utility,
    // which has to cope with finding no system.
    system->RemoveSelf();
    EXPECT_EQ(Show("Bus/Bus01", "Bus"), -1);
    auto pending = EntityUtility::ShowEntityAsync("Bus/Bus01", "Bus");
    Step(3);
    EXPECT_FALSE(pending.IsCompleted());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(entities->EntityCount(), 0);
}

}  // namespace
