/*
 * Exercises scene loading and unloading from the SceneUtility calls through SceneSystem down to
 * the platform's scene manager. Callbacks travel with a request as pooled records, so beside the
 * visible result the tests watch the reference pool's counts to see that records come back after
 * success and after failure. Requests complete over frames, so a test has to step the world before
 * it looks at the outcome.
 */
#include "procedure/scene_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system_entry.h"
#include "data/resources/resource_world.h"
#include "level/level_fixtures.h"
#include "level/scene_manager.h"
#include "platform/framework/event_manager.h"
#include "platform/framework/scene_manager.h"
#include "platform/scene_loader/scene_loader_fixtures.h"
#include "procedure/scene_utility.h"
#include "support/task_error.h"

namespace {

using test::ErrorOf;

using Game::SceneSystem;
using Game::SceneUtility;

// The start-up's scene stack on a scratch asset store holding two copies of the fixture level.
class SceneSystemTest : public test::ResourceWorld {
protected:
    void SetUp() override {
        ResourceWorld::SetUp();
        test::RegisterLevelFixtureTypes();
        // Both scene files get the same content, so the levels can be told apart by scene name
        // alone.
        const std::string level = test::ReadSceneFixture("TestLevel.scene");
        assets.Write("Assets/Game/Scene/Level_1_1.scene", level);
        assets.Write("Assets/Game/Scene/Level_1_2.scene", level);
        rt::GameObject* managers = Spawn("Managers");
        managers->AddComponent<rt::EventManager>();
        scenes = managers->AddComponent<rt::SceneManager>();
        managers->AddComponent<Game::SystemEntry>();
        system = Game::SystemBase::Create<SceneSystem>();
    }

    // Steps until the task ends; false when it is still running after `frames`.
    bool StepUntilDone(const rt::Task<>& task, int frames = 10) {
        // Completion is checked before a step is taken, so a task that is already done uses up no
        // frame.
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) Step();
        return task.IsCompleted();
    }

    // Counts the load records that are taken from the pool and not yet given back; zero after a
    // request means that nothing leaked.
    static int LoadRecordsInUse() {
        return rt::ReferencePool::GetInfo<SceneSystem::LoadSceneCallbacks>().usingCount;
    }

    rt::SceneManager* scenes = nullptr;
    SceneSystem* system = nullptr;
};

TEST_F(SceneSystemTest, LoadSceneAsyncReportsProgressAndCompletesWithTheLevelCurrent) {
    std::vector<float> progress;
    rt::Task<> load =
        SceneUtility::LoadSceneAsync("Level_1_1", [&](float value) { progress.push_back(value); });
    ASSERT_TRUE(StepUntilDone(load));
    EXPECT_FALSE(load.IsFaulted()) << ErrorOf(load);
    // The exact list shows that progress starts at 0, ends at 1 and reports neither value twice.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_TRUE(scenes->SceneIsLoaded("Assets/Game/Scene/Level_1_1.scene"));
    ASSERT_NE(Game::SceneManager::Current(), nullptr);
    EXPECT_EQ(Game::SceneManager::Current()->gameObject()->scene()->name(), "Level_1_1");
    EXPECT_EQ(LoadRecordsInUse(), 0);
}

TEST_F(SceneSystemTest, SwappingLevelsClearsThenSetsCurrentWithoutADuplicate) {
    rt::Task<> first = SceneUtility::LoadSceneAsync("Level_1_1");
    ASSERT_TRUE(StepUntilDone(first));

    rt::Task<> unload = SceneUtility::UnloadSceneAsync("Level_1_1");
    ASSERT_TRUE(StepUntilDone(unload));
    EXPECT_FALSE(unload.IsFaulted()) << ErrorOf(unload);
    // Current is read one frame after the unload task ends, so the test does not demand that it is
    // already null at the moment of completion.
    Step();
    EXPECT_EQ(Game::SceneManager::Current(), nullptr);
    EXPECT_FALSE(scenes->SceneIsLoaded("Assets/Game/Scene/Level_1_1.scene"));

    rt::Task<> next = SceneUtility::LoadSceneAsync("Level_1_2");
    ASSERT_TRUE(StepUntilDone(next));
    ASSERT_NE(Game::SceneManager::Current(), nullptr);
    EXPECT_EQ(Game::SceneManager::Current()->gameObject()->scene()->name(), "Level_1_2");
    // Calling front() on the list is fine here, because the streamed message is evaluated only
    // when the check fails, and then the list is not empty.
    EXPECT_TRUE(hookErrors.empty()) << hookErrors.front().message;
    EXPECT_EQ(rt::ReferencePool::GetInfo<SceneSystem::UnloadSceneCallbacks>().usingCount, 0);
}

TEST_F(SceneSystemTest, FailedLoadEndsTheAwaitableNamingTheSceneAndReturnsTheRecord) {
    rt::Task<> load = SceneUtility::LoadSceneAsync("Level_9_9");
    // The scene does not exist in the scratch store. The assertion must hold before the fault is
    // read, since a pending task has no error yet.
    ASSERT_TRUE(StepUntilDone(load)) << "a failed load must not wait forever";
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_NE(ErrorOf(load).find("Level_9_9"), std::string::npos) << ErrorOf(load);
    EXPECT_EQ(LoadRecordsInUse(), 0);
}

TEST_F(SceneSystemTest, PlainLoadFailureCallsNothingButProgressAndReturnsTheRecord) {
    int completed = 0;
    std::vector<float> progress;
    system->LoadScene(
        "Level_9_9", [&] { ++completed; }, [&](float value) { progress.push_back(value); });
    // The record is taken during the call itself, before any frame has run, and is held while the
    // request is open.
    EXPECT_EQ(LoadRecordsInUse(), 1);
    Step(3);
    EXPECT_EQ(completed, 0);
    // The initial 0 is reported even for a scene that cannot be loaded; the 1 that a successful
    // load adds does not follow.
    EXPECT_EQ(progress, std::vector<float>{0.0f});
    EXPECT_EQ(LoadRecordsInUse(), 0);
}

TEST_F(SceneSystemTest, RequestsWithoutARecordAreIgnored) {
    int foreign = 0;
    // The running totals are copied before the requests. Comparing totals reveals a record that
    // was taken and returned in between, which a count of records in use would hide.
    const auto loadsBefore = rt::ReferencePool::GetInfo<SceneSystem::LoadSceneCallbacks>();
    const auto unloadsBefore = rt::ReferencePool::GetInfo<SceneSystem::UnloadSceneCallbacks>();
    // This request bypasses SceneSystem and carries the address of an int as its user data. The
    // system hears of the load as well and must not treat that pointer as one of its own records,
    // which the unchanged release count confirms.
    scenes->LoadScene("Assets/Game/Scene/Level_1_1.scene", 0, &foreign);
    Step(3);
    // An unload without callbacks takes no record from the pool, yet the scene must still be gone
    // at the end.
    SceneUtility::UnloadScene("Level_1_1");
    Step(2);
    const auto loadsAfter = rt::ReferencePool::GetInfo<SceneSystem::LoadSceneCallbacks>();
    EXPECT_EQ(loadsAfter.releaseCount, loadsBefore.releaseCount);
    EXPECT_EQ(rt::ReferencePool::GetInfo<SceneSystem::UnloadSceneCallbacks>().acquireCount,
              unloadsBefore.acquireCount);
    EXPECT_FALSE(scenes->SceneIsLoaded("Assets/Game/Scene/Level_1_1.scene"));
}

TEST_F(SceneSystemTest, WithoutASceneSystemTheAwaitablesEndAtOnce) {
    system->RemoveSelf();
    ASSERT_EQ(SceneSystem::Get(), nullptr);

    rt::Task<> load = SceneUtility::LoadSceneAsync("Level_1_1");
    // No step has been taken, so the task ended within the call. Without a system, a load ends in
    // an error that names the scene, whereas the unload below finishes without one.
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_NE(ErrorOf(load).find("Level_1_1"), std::string::npos);

    rt::Task<> unload = SceneUtility::UnloadSceneAsync("Level_1_1");
    EXPECT_TRUE(unload.IsCompleted());
    EXPECT_FALSE(unload.IsFaulted());

    // The plain form has no task to carry an error, so the check is that no load was begun.
    SceneUtility::LoadScene("Level_1_1", nullptr, nullptr);
    EXPECT_FALSE(scenes->SceneIsLoading("Assets/Game/Scene/Level_1_1.scene"));
}

}  // namespace
