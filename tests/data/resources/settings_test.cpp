/*
 * Checks how the settings records are read: defaults for members the text leaves out, replacement
 * of the quality list, the choice of advertisement keys by platform, and the shipped files. The
 * first three tests parse JSON text straight through the registry by way of Read and need no
 * world. The last runs the real loading path with the manager pointed at the default asset root.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/resources/resource_world.h"
#include "data/setting_utility.h"
#include "platform/framework/assets/setting_asset_registry.h"

namespace {

using Game::QualitySetting;
using Game::SettingUtility;

struct ExpectedConfig {
    int targetFrameRate;
    int resolution;
    bool enableHDR;
    bool enableShadow;
    bool enableSoftShadow;
};

// The size is asserted first so that the index loop stays inside both lists. A failed ASSERT
// leaves this helper but not the test that called it.
void ExpectConfigs(const QualitySetting& setting, const std::vector<ExpectedConfig>& expected) {
    ASSERT_EQ(setting.Configs().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const QualitySetting::QualityConfig& config = setting.Configs()[i];
        EXPECT_EQ(config.TargetFrameRate(), expected[i].targetFrameRate);
        EXPECT_EQ(config.Resolution(), expected[i].resolution);
        EXPECT_EQ(config.EnableHDR(), expected[i].enableHDR);
        EXPECT_EQ(config.EnableShadow(), expected[i].enableShadow);
        EXPECT_EQ(config.EnableSoftShadow(), expected[i].enableSoftShadow);
    }
}

// Expected both from an empty record and from the shipped file, so changing the levels in one
// place means changing the other.
const std::vector<ExpectedConfig> kDefaultQuality = {
    {45, 1080, true, true, true},
    {35, 720, false, true, true},
    {1, 480, false, false, true},
};

// Returns the record as a T, or null when the text describes another class; in that case the
// record is destroyed here.
template <class T>
std::unique_ptr<T> Read(const std::string& text) {
    // Must come before the read, which looks the class up by its "$type". It runs on each call, so
    // registering again has to be harmless.
    SettingUtility::RegisterSettingTypes();
    std::unique_ptr<rt::SettingAsset> record = rt::SettingAssetRegistry::Read(text, "test.asset");
    auto* typed = dynamic_cast<T*>(record.get());
    if (typed == nullptr) return nullptr;
    // Ownership is given up after the cast has succeeded, and the next line takes it over at once,
    // so there is one owner throughout.
    record.release();
    return std::unique_ptr<T>(typed);
}

TEST(GlobalSettings, MembersTheFileLeavesOutKeepTheirDefaults) {
    auto game = Read<Game::GameSetting>(R"({"$type": "GameSetting"})");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->MaxLevelCount(), 5);

    auto quality = Read<QualitySetting>(R"({"$type": "QualitySetting"})");
    ASSERT_NE(quality, nullptr);
    ExpectConfigs(*quality, kDefaultQuality);
    EXPECT_FLOAT_EQ(quality->QualityDegradeCheckTimeThreshold(), 8);

    auto advertisement = Read<Game::AdvertisementSetting>(R"({"$type": "AdvertisementSetting", "key": "k"})");
    ASSERT_NE(advertisement, nullptr);
    EXPECT_EQ(advertisement->Key(), "k");
    EXPECT_EQ(advertisement->InterstitialKey(), "");
    EXPECT_EQ(advertisement->InterstitialAdCanPlayMinLevel(), 3);
    EXPECT_FLOAT_EQ(advertisement->InterstitialAdCoolDownSeconds(), 60);
    EXPECT_TRUE(advertisement->SuccessRewardAdResetInterstitialAdCoolDown());
}

TEST(GlobalSettings, QualityLevelsReadFromTheFileReplaceTheDefaults) {
    auto quality = Read<QualitySetting>(R"({"$type": "QualitySetting", "configs": [
        {"targetFrameRate": 50, "resolution": 900, "enableHDR": true, "enableShadow": false},
        {"targetFrameRate": 20, "resolution": 360, "enableSoftShadow": false}
    ]})");
    ASSERT_NE(quality, nullptr);
    // Two levels replace the three defaults instead of merging with them. Members an entry leaves
    // out take the entry's own defaults: soft shadow is true in the first, HDR and shadow are
    // false in the second.
    ExpectConfigs(*quality, {{50, 900, true, false, true}, {20, 360, false, false, false}});
}

TEST(GlobalSettings, AdvertisementKeysFollowTheRunningPlatform) {
    // Six different values, so a key taken from the wrong platform or the wrong kind of
    // advertisement shows.
    auto setting = Read<Game::AdvertisementSetting>(R"({"$type": "AdvertisementSetting",
        "androidInterstitialKey": "ai", "androidRewardKey": "ar", "androidBannerKey": "ab",
        "iosInterstitialKey": "ii", "iosRewardKey": "ir", "iosBannerKey": "ib"})");
    ASSERT_NE(setting, nullptr);
    // This build runs on Linux, which takes the Android units.
    EXPECT_EQ(setting->InterstitialKey(), "ai");
    EXPECT_EQ(setting->RewardKey(), "ar");
    EXPECT_EQ(setting->BannerKey(), "ab");
}

// The shipped store, as the program finds it.
class ShippedSettingsTest : public test::ResourceWorld {
protected:
    void SetUp() override {
        ResourceWorld::SetUp();
        // Has to follow the base SetUp, which points the manager at the scratch store.
        manager->SetAssetRoot(rt::AssetStore::FindDefaultRoot());
    }
};

TEST_F(ShippedSettingsTest, TheFourShippedSettingsLoad) {
    auto load = SettingUtility::LoadSettingsAsync();
    Step();
    ASSERT_TRUE(load.IsCompleted());
    load.Result();
    EXPECT_EQ(SettingUtility::GameSetting()->MaxLevelCount(), 5);
    ExpectConfigs(*SettingUtility::QualitySetting(), kDefaultQuality);
    // The keys are checked for being present, without fixing their text in the test.
    EXPECT_FALSE(SettingUtility::ReportSetting()->AttributionDevKeyAndroid().empty());
    EXPECT_FALSE(SettingUtility::AdvertisementSetting()->Key().empty());
}

}  // namespace
