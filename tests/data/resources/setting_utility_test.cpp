/*
 * Checks that the four global settings load together, become visible after all four have arrived,
 * and are named by path when one is absent. A test starts LoadSettingsAsync, steps frames, and
 * looks at the class-wide getters and at the manager's hold counts. The fixture swaps in a manager
 * that can park the request for one path, which puts the order of arrival under the test's
 * control. Files and tests share the order of kPaths: game, quality, report, advertisement.
 */
#include "data/setting_utility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/game_logic_exception.h"
#include "data/resources/resource_world.h"
#include "support/task_error.h"

namespace {

using test::ErrorOf;

using Game::SettingUtility;

// Holds back the loads of one path until told to let them go, so the four settings can arrive on
// different frames.
class HoldingResourceManager : public rt::ResourceManager {
public:
    // Until a test sets it, no setting path equals it and requests go straight to the base class.
    std::string heldPath;

    void LoadAsset(std::string assetPath, const rt::AssetType& assetType, rt::LoadAssetCallbacks callbacks,
                   void* userData) override {
        if (assetPath == heldPath) {
            // The type is kept as a pointer, so the type object has to live until Release. The
            // user data is passed on untouched.
            held.push_back({std::move(assetPath), &assetType, std::move(callbacks), userData});
            return;
        }
        ResourceManager::LoadAsset(std::move(assetPath), assetType, std::move(callbacks), userData);
    }

    void Release() {
        // The exchange empties the member before the walk, so the loop runs over a list of its
        // own. It calls the base LoadAsset by name because heldPath still matches: going through
        // the override would park the request again.
        for (Held& request : std::exchange(held, {})) {
            ResourceManager::LoadAsset(request.path, *request.type, std::move(request.callbacks),
                                       request.userData);
        }
    }

private:
    struct Held {
        std::string path;
        const rt::AssetType* type;
        rt::LoadAssetCallbacks callbacks;
        void* userData;
    };
    std::vector<Held> held;
};

// RequireLoaded reports the first absent setting in this order, so with nothing loaded it names
// index 0.
const char* const kPaths[] = {
    "Assets/Game/Setting/GameSetting.asset",
    "Assets/Game/Setting/QualitySetting.asset",
    "Assets/Game/Setting/ReportSetting.asset",
    "Assets/Game/Setting/AdvertisementSetting.asset",
};

class SettingUtilityTest : public test::ResourceWorld {
protected:
    // Called from within ResourceWorld::SetUp. It returns the same object it stores, so manager
    // and holding point to one component.
    rt::ResourceManager* AddManager(rt::GameObject* framework) override {
        holding = framework->AddComponent<HoldingResourceManager>();
        return holding;
    }

    void SetUp() override {
        ResourceWorld::SetUp();
        // The values differ from the class defaults (7 against 5, 2.5 against 8, 4 against 3), so
        // a test can tell that the file was read.
        assets.Write(kPaths[0], R"({"$type": "GameSetting", "maxLevelCount": 7})");
        assets.Write(kPaths[1], R"({"$type": "QualitySetting", "qualityDegradeCheckTimeThreshold": 2.5})");
        assets.Write(kPaths[2], R"({"$type": "ReportSetting", "attributionDevKeyAndroid": "test-key"})");
        assets.Write(kPaths[3], R"({"$type": "AdvertisementSetting", "interstitialAdCanPlayMinLevel": 4})");
    }

    static int PresentCount() {
        // Each comparison adds 0 or 1.
        return (SettingUtility::GameSetting() != nullptr) + (SettingUtility::QualitySetting() != nullptr) +
               (SettingUtility::ReportSetting() != nullptr) +
               (SettingUtility::AdvertisementSetting() != nullptr);
    }

    HoldingResourceManager* holding = nullptr;
};

TEST_F(SettingUtilityTest, LoadsTheFourFromTheCommonFolder) {
    auto load = SettingUtility::LoadSettingsAsync();
    Step();
    ASSERT_TRUE(load.IsCompleted());
    load.Result();
    for (const char* path : kPaths) EXPECT_EQ(manager->HoldCount(path), 1) << path;
    ASSERT_EQ(PresentCount(), 4);
    EXPECT_EQ(SettingUtility::GameSetting()->MaxLevelCount(), 7);
    EXPECT_FLOAT_EQ(SettingUtility::QualitySetting()->QualityDegradeCheckTimeThreshold(), 2.5f);
    EXPECT_EQ(SettingUtility::ReportSetting()->AttributionDevKeyAndroid(), "test-key");
    EXPECT_EQ(SettingUtility::AdvertisementSetting()->InterstitialAdCanPlayMinLevel(), 4);
    EXPECT_NO_THROW(SettingUtility::RequireLoaded());
}

TEST_F(SettingUtilityTest, NothingIsAssignedUntilAllFourHaveArrived) {
    // Held at each index in turn: the other three arrive a frame earlier and stay invisible.
    for (const char* held : kPaths) {
        SCOPED_TRACE(held);
        // The later check for 0 present settings needs a fresh start in each round.
        Game::ResetResourcesForTests();
        holding->heldPath = held;
        auto load = SettingUtility::LoadSettingsAsync();
        Step(2);
        // The manager already holds the other three here, so the getters stay null because of the
        // missing fourth and not because of slow loading.
        for (const char* path : kPaths) EXPECT_EQ(manager->HoldCount(path), path == held ? 0 : 1) << path;
        EXPECT_FALSE(load.IsCompleted());
        EXPECT_EQ(PresentCount(), 0);

        holding->Release();
        Step();
        ASSERT_TRUE(load.IsCompleted());
        EXPECT_FALSE(load.IsFaulted());
        EXPECT_EQ(PresentCount(), 4);

        // Nothing stays loaded for the next round.
        manager->UnloadAsset(SettingUtility::GameSetting());
        manager->UnloadAsset(SettingUtility::QualitySetting());
        manager->UnloadAsset(SettingUtility::ReportSetting());
        manager->UnloadAsset(SettingUtility::AdvertisementSetting());
    }
}

TEST_F(SettingUtilityTest, ARecordOfAnotherTypeStaysAbsentAndFailsTheLoad) {
    // A well-formed record in the wrong place: reading succeeds, and the class check turns it
    // away.
    assets.Write(kPaths[2], R"({"$type": "GameSetting"})");
    auto load = SettingUtility::LoadSettingsAsync();
    Step();
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_NE(ErrorOf(load).find(kPaths[2]), std::string::npos) << ErrorOf(load);
    EXPECT_EQ(SettingUtility::ReportSetting(), nullptr);
    EXPECT_EQ(manager->HoldCount(kPaths[2]), 0) << "the stray record is released";
    // All four requests did arrive, so the three good settings are assigned although the task
    // faults. Compare the missing file below, which leaves 0 assigned.
    EXPECT_EQ(PresentCount(), 3);
    try {
        SettingUtility::RequireLoaded();
        // Reached when nothing was thrown; without it a silent pass would look like success.
        ADD_FAILURE() << "a missing setting passed";
    } catch (const Game::GameLogicException& e) {
        EXPECT_NE(std::string(e.what()).find(kPaths[2]), std::string::npos) << e.what();
    }
}

TEST_F(SettingUtilityTest, AFailedLoadEndsTheTaskAndAssignsNothing) {
    // With the file gone the load itself fails, so the set is never complete.
    std::filesystem::remove(assets.root() / "Game/Setting/QualitySetting.asset");
    auto load = SettingUtility::LoadSettingsAsync();
    Step();
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_NE(ErrorOf(load).find(kPaths[1]), std::string::npos) << ErrorOf(load);
    EXPECT_EQ(PresentCount(), 0);
}

TEST_F(SettingUtilityTest, RequireLoadedNamesTheFirstAbsentSetting) {
    try {
        SettingUtility::RequireLoaded();
        ADD_FAILURE() << "nothing loaded, yet it passed";
    } catch (const Game::GameLogicException& e) {
        EXPECT_NE(std::string(e.what()).find(kPaths[0]), std::string::npos) << e.what();
    }
}

}  // namespace
