/*
 * Checks the system that holds the active variant, from loading its asset list up to the complete
 * start-up step. SelectAndCreateAsync reads the variant setting, consults or updates the save
 * record, and creates the system that path lookups then follow; the save record therefore has to
 * exist before the step runs. The first tests build systems by hand to cover loads with nothing to
 * do and loads that fail. The later ones run the step on a fixture folder, and the last reads the
 * setting from the default asset root.
 */
#include "data/variants/game_variant_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/asset_path_utility.h"
#include "data/setting_utility.h"
#include "data/variants/asset_path_scheme.h"
#include "data/variants/variant_world.h"
#include "platform/framework/asset_store.h"
#include "platform/framework/assets/setting_asset_registry.h"

namespace {

using Game::AssetPathUtility;
using Game::GameVariantSystem;

using GameVariantSystemTest = test::VariantWorld;

TEST_F(GameVariantSystemTest, TheDefaultGameHasNoListToLoad) {
    auto* system = Game::SystemBase::Create<GameVariantSystem>(std::nullopt);
    rt::Task<void> loading = system->LoadVariantAssetDataAsync();
    // Done without a single frame being stepped, since there is no file to wait for.
    EXPECT_TRUE(loading.IsCompleted());
    EXPECT_EQ(FailureOf(loading), "");
}

TEST_F(GameVariantSystemTest, AListThatCannotBeLoadedFailsWithItsPath) {
    // A well-formed list that names the game setting. Were it loaded through one of the escaping
    // folders, the lookup at the end of the loop would switch to a variant path and the test would
    // fail.
    const std::string list =
        R"({"$type": "VariantAssetData", "variantAssetPaths": ["Setting/GameSetting.asset"]})";
    assets.Write("Assets/Game/Variants/WrongType/VariantAssetData.asset",
                 R"({"$type": "GameVariantSetting"})");
    // The JSON breaks off after the key, so parsing fails before a type is known.
    assets.Write("Assets/Game/Variants/Broken/VariantAssetData.asset", "{\"$type\": ");
    // Where "../Escape" would lead if the path were opened as it stands: a good list that must stay unread.
    assets.Write("Assets/Game/Escape/VariantAssetData.asset", list);
    assets.Write("Assets/Game/Variants/Escape/VariantAssetData.asset", list);

    struct Case {
        const char* name;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"no file", "Missing"},
        {"another setting type", "WrongType"},
        {"not JSON", "Broken"},
        {"folder leading out of the variants folder", "../Escape"},
        {"folder leading back into it", "../Variants/Escape"},
        {"no folder configured", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameVariantSystem* system = CreateVariant(c.folder);
        // The message quotes the folder as configured, without resolving \"..\". With no folder
        // the name is taken as empty, which leaves two slashes in a row:
        // Variants//VariantAssetData.asset.
        EXPECT_EQ(loadFailure,
                  "无法载入Assets/Game/Variants/" + c.folder.value_or("") + "/VariantAssetData.asset");
        // A failed load leaves the variant without overrides, so lookups fall back to the common
        // path.
        EXPECT_EQ(AssetPathUtility::GetCommonAssetPath("Setting/GameSetting.asset"),
                  "Assets/Game/Setting/GameSetting.asset");
        system->RemoveSelf();
    }
}

TEST_F(GameVariantSystemTest, WithoutTheVariantSettingTheStepFailsAndCreatesNothing) {
    // The save record is there, so the missing setting file is what makes the step fail.
    CreateSaveRecord(0, "Default");
    rt::Task<void> step = GameVariantSystem::SelectAndCreateAsync();
    Finish(step);
    EXPECT_NE(FailureOf(step).find("Assets/Game/Variants/GameVariantSetting.asset"), std::string::npos)
        << FailureOf(step);
    EXPECT_EQ(GameVariantSystem::Get(), nullptr);
}

// The start-up step on the committed fixture: variant "BlueBus" (version 3) overrides the quality setting.
class VariantStartUpTest : public test::VariantWorld {
protected:
    void SetUp() override {
        VariantWorld::SetUp();
        // Has to follow the base SetUp, which prepares the manager; from here on, assets are read
        // from the fixture folder.
        manager->SetAssetRoot(test::VariantFixtureRoot());
    }
    void RunStartUpStep() {
        rt::Task<void> step = GameVariantSystem::SelectAndCreateAsync();
        Finish(step);
        // The failure text is compared first, so a failed step reports its reason before the
        // missing system is noticed.
        ASSERT_EQ(FailureOf(step), "");
        ASSERT_NE(GameVariantSystem::Get(), nullptr);
    }

    static constexpr const char* kQuality = "Setting/QualitySetting.asset";
    static constexpr const char* kVariantQualityPath =
        "Assets/Game/Variants/BlueBus/Setting/QualitySetting.asset";
};

TEST_F(VariantStartUpTest, TheSavedAssignmentDecidesWhatIsOverridden) {
    struct Case {
        const char* savedName;
        std::string qualityPath;
    };
    const Case cases[] = {
        {"BlueBus", kVariantQualityPath},
        {"Default", "Assets/Game/Setting/QualitySetting.asset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedName);
        // Version 3 matches the fixture's setting, so the saved name is kept and the result
        // doesn't depend on chance.
        Game::GameDataSystem* data = CreateSaveRecord(3, c.savedName);
        RunStartUpStep();
        EXPECT_EQ(AssetPathUtility::GetCommonAssetPath(kQuality), c.qualityPath);
        EXPECT_EQ(AssetPathUtility::GetCommonAssetPath("Setting/GameSetting.asset"),
                  "Assets/Game/Setting/GameSetting.asset");
        EXPECT_EQ(data->VariantName(), c.savedName);
        // Both objects are removed so that the next case can create its own system and save
        // record.
        GameVariantSystem::Get()->RemoveSelf();
        data->RemoveSelf();
    }
}

TEST_F(VariantStartUpTest, ANewPlayerIsDrawnAndPlaysWhatWasStored) {
    // Version 0 never matches the fixture's 3, so the step has to draw. The generator is not
    // seeded here, so either outcome is accepted; what counts is that the path in use agrees with
    // the name that was stored.
    Game::GameDataSystem* data = CreateSaveRecord(0, "Default");
    RunStartUpStep();
    EXPECT_EQ(data->VariantVersion(), 3);
    const bool playsVariant = data->VariantName() == "BlueBus";
    EXPECT_TRUE(playsVariant || data->VariantName() == "Default") << data->VariantName();
    EXPECT_EQ(AssetPathUtility::GetCommonAssetPath(kQuality),
              playsVariant ? kVariantQualityPath : "Assets/Game/Setting/QualitySetting.asset");
}

TEST_F(VariantStartUpTest, OnlyTheListedGlobalSettingComesFromTheVariant) {
    CreateSaveRecord(3, "BlueBus");
    RunStartUpStep();
    // Runs after the start-up step because the setting paths are looked up during this load;
    // before the step, the quality setting would come from the common folder too.
    rt::Task<void> settings = Game::SettingUtility::LoadSettingsAsync();
    Finish(settings);
    ASSERT_EQ(FailureOf(settings), "");

    using Game::SettingUtility;
    // An asset's name is the path it was loaded from, which shows which of the two folders
    // supplied it.
    EXPECT_EQ(SettingUtility::QualitySetting()->name(), kVariantQualityPath);
    EXPECT_EQ(SettingUtility::QualitySetting()->QualityDegradeCheckTimeThreshold(), 3.0f);
    EXPECT_EQ(SettingUtility::GameSetting()->name(), "Assets/Game/Setting/GameSetting.asset");
    EXPECT_EQ(SettingUtility::ReportSetting()->name(), "Assets/Game/Setting/ReportSetting.asset");
    EXPECT_EQ(SettingUtility::AdvertisementSetting()->name(),
              "Assets/Game/Setting/AdvertisementSetting.asset");
}

TEST(ShippedVariantSettingTest, ConfiguresNoVariant) {
    // Makes the variant setting types known before Read has to turn the file's contents into an
    // object.
    GameVariantSystem::RegisterVariantSettingTypes();
    const std::string path(Game::AssetPathScheme::kVariantSettingPath);
    rt::AssetStore store(rt::AssetStore::FindDefaultRoot());
    std::unique_ptr<rt::SettingAsset> asset = rt::SettingAssetRegistry::Read(store.ReadAll(path), path);
    // `asset` keeps ownership; the cast gives a null pointer if the file holds another setting
    // type.
    auto* setting = dynamic_cast<Game::GameVariantSetting*>(asset.get());
    ASSERT_NE(setting, nullptr);
    // No variant: the draw is skipped and needs no save record.
    std::optional<Game::GameVariantSetting::VariantConfig> chosen;
    EXPECT_FALSE(setting->CheckIsUseVariant(chosen));
}

}  // namespace
