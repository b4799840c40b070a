/*
 * Checks which SceneManager is the current one and how a manager passes frame updates and
 * lifecycle calls on to the elements listed in it. The fixture parses one scene and instantiates
 * it as often as a test asks, so two managers can exist side by side. Results are read from the
 * static Current(), from the hook errors the world collects, and from the call log that
 * CountingElement shares between its instances.
 */
#include "level/scene_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/level_fixtures.h"
#include "platform/framework/assets/object_tree_asset.h"
#include "platform/scene_loader/instantiate.h"
#include "platform/scene_loader/scene_loader_fixtures.h"
#include "support/test_world.h"

namespace {

using Game::SceneManager;
using test::CountingElement;

class LevelSceneManagerTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        test::RegisterLevelFixtureTypes();
        level =
            rt::ObjectTreeAsset::Parse(test::ReadSceneFixture("TestLevel.scene"), "Scene/TestLevel.scene");
    }

    // Builds the fixture level; returns its manager.
    SceneManager* BuildLevel() {
        // Roots of every build are added to one list, so a test can destroy all of them together;
        // the manager must sit on the scene's first root.
        std::vector<rt::GameObject*> roots = rt::InstantiateRoots(*level, scene);
        levelRoots.insert(levelRoots.end(), roots.begin(), roots.end());
        return roots.front()->GetComponent<SceneManager>();
    }

    std::unique_ptr<rt::ObjectTreeAsset> level;
    std::vector<rt::GameObject*> levelRoots;
};

TEST_F(LevelSceneManagerTest, CurrentFollowsTheEnabledManager) {
    EXPECT_EQ(SceneManager::Current(), nullptr);
    SceneManager* first = BuildLevel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SceneManager::Current(), first);
    ASSERT_NE(first->SpawnPoint(), nullptr);
    EXPECT_FLOAT_EQ(first->SpawnPoint()->position().z, 5);
    ASSERT_EQ(first->Buildings().size(), 1u);
    EXPECT_EQ(first->Buildings()[0]->name(), "House");

    for (rt::GameObject* root : levelRoots) rt::Object::Destroy(root);
    levelRoots.clear();
    // Destroyed roots get a frame before Current() is read, whereas the deactivation further down
    // must clear it at once, without a step.
    Step();
    EXPECT_EQ(SceneManager::Current(), nullptr);

    SceneManager* next = BuildLevel();
    EXPECT_EQ(SceneManager::Current(), next);
    next->gameObject()->SetActive(false);
    EXPECT_EQ(SceneManager::Current(), nullptr);
}

TEST_F(LevelSceneManagerTest, SecondManagerFailsAndTheFirstStaysCurrent) {
    SceneManager* first = BuildLevel();
    SceneManager* second = BuildLevel();
    ASSERT_NE(second, first);
    EXPECT_EQ(SceneManager::Current(), first);
    bool reported = false;
    // The second manager's failure surfaces as a hook error, not as an exception out of
    // BuildLevel, and is matched by a part of its message.
    for (const rt::HookError& e : hookErrors)
        reported |= e.message.find("场景中有多个SceneManager") != std::string::npos;
    EXPECT_TRUE(reported);

    // Switching off the rejected manager must not clear the slot that the first one holds.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(SceneManager::Current(), first);
}

TEST_F(LevelSceneManagerTest, ElementsUpdateEveryFrameInArrayOrderWithTheFrameDeltas) {
    BuildLevel();
    rt::Time::SetTimeScale(0.5f);
    Step(2);
    // The scaled delta comes first, then the unscaled one: a frame of 1/60 s is 0.0167, and at
    // time scale 0.5 it gives 0.0083.
    const std::vector<std::string> frame = {"first OnUpdate 0.0083 0.0167", "second OnUpdate 0.0083 0.0167"};
    std::vector<std::string> expected = frame;
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(CountingElement::Calls(), expected);
}

TEST_F(LevelSceneManagerTest, LifecycleHooksReachEveryElementInArrayOrder) {
    SceneManager* manager = BuildLevel();
    const std::vector<std::pair<const char*, std::function<void()>>> hooks = {
        {"OnSceneLoadComplete", [&] { manager->OnSceneLoadComplete(); }},
        {"OnGameStart", [&] { manager->OnGameStart(); }},
        {"OnGameComplete", [&] { manager->OnGameComplete(); }},
        {"OnSceneUnLoad", [&] { manager->OnSceneUnLoad(); }},
        {"OnGameLose", [&] { manager->OnGameLose(); }},
    };
    for (const auto& [name, call] : hooks) {
        SCOPED_TRACE(name);
        // Emptied before each hook so that the exact comparison sees this hook's calls alone; no
        // frame is stepped, so no OnUpdate entries mix in.
        CountingElement::Calls().clear();
        call();
        EXPECT_EQ(CountingElement::Calls(),
                  (std::vector<std::string>{std::string("first ") + name, std::string("second ") + name}));
    }
}

TEST_F(LevelSceneManagerTest, ManagerWithoutElementsDrivesNothing) {
    // The element "loose" is in the scene text but not in the manager's fields, so a logged call
    // would mean the manager reached beyond its own list.
    auto bare = rt::ObjectTreeAsset::Parse(
        R"({"objects": [{"name": "Level", "components": [{"type": "SceneManager"}]},
                        {"name": "Loose", "components": [{"type": "CountingElement", "fields": {"label": "loose"}}]}]})",
        "Scene/Bare.scene");
    auto* manager = rt::Instantiate(*bare, scene)->GetComponent<SceneManager>();
    Step(2);
    manager->OnGameStart();
    manager->OnSceneUnLoad();
    // Shows that the manager did become current, so the empty log is not due to a manager that
    // never started.
    EXPECT_EQ(SceneManager::Current(), manager);
    EXPECT_TRUE(CountingElement::Calls().empty());
}

}  // namespace
