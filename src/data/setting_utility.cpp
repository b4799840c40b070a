/*
 * Loads the four global settings together and publishes them through static pointers that start
 * out null. LoadSettingsAsync registers the record types, awaits the loads, narrows each result
 * with Take and has RequireLoaded throw if a pointer is still null. When that check fails, the
 * pointers that did match stay assigned. The test reset clears the same pointers along with
 * ResourceUtility's load bookkeeping.
 */
#include "data/setting_utility.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "core/game_logic_exception.h"
#include "data/asset_path_utility.h"
#include "data/resource_utility.h"
#include "platform/framework/assets/setting_asset_registry.h"
#include "platform/tasks/when_all.h"

namespace Game {

const Game::GameSetting* SettingUtility::gameSetting = nullptr;
const Game::QualitySetting* SettingUtility::qualitySetting = nullptr;
const Game::ReportSetting* SettingUtility::reportSetting = nullptr;
const Game::AdvertisementSetting* SettingUtility::advertisementSetting = nullptr;

namespace {

// The loaded record as the property's type; a record of another type is released and stored as absent.
template <class T>
const T* Take(rt::SettingAsset* loaded) {
    const T* setting = dynamic_cast<const T*>(loaded);
    if (setting == nullptr) ResourceUtility::UnLoadAsset(loaded);
    return setting;
}

}  // namespace

void SettingUtility::RegisterSettingTypes() {
    rt::SettingAssetRegistry::Register<Game::GameSetting>("GameSetting");
    rt::SettingAssetRegistry::Register<Game::QualitySetting>("QualitySetting");
    rt::SettingAssetRegistry::Register<Game::ReportSetting>("ReportSetting");
    rt::SettingAssetRegistry::Register<Game::AdvertisementSetting>("AdvertisementSetting");
}

rt::Task<void> SettingUtility::LoadSettingsAsync() {
    // Has to come before the loads, which find a record's type by its registered name.
    RegisterSettingTypes();
    std::vector<rt::Task<rt::SettingAsset*>> loads;
    for (const char* path :
         {kGameSettingPath, kQualitySettingPath, kReportSettingPath, kAdvertisementSettingPath}) {
        loads.push_back(ResourceUtility::LoadAssetAsync<rt::SettingAsset>(path, true));
    }
    // Results are matched by position, so the path list above and the indexes below must change
    // together: kReportSettingPath is third and lands in settings[2]. When a load's error is
    // rethrown here, none of the four pointers has been touched yet.
    std::vector<rt::SettingAsset*> settings = co_await rt::WhenAll(loads);
    gameSetting = Take<Game::GameSetting>(settings[0]);
    qualitySetting = Take<Game::QualitySetting>(settings[1]);
    reportSetting = Take<Game::ReportSetting>(settings[2]);
    advertisementSetting = Take<Game::AdvertisementSetting>(settings[3]);
    RequireLoaded();
}

void SettingUtility::RequireLoaded() {
    const std::pair<bool, const char*> settings[] = {
        {gameSetting != nullptr, kGameSettingPath},
        {qualitySetting != nullptr, kQualitySettingPath},
        {reportSetting != nullptr, kReportSettingPath},
        {advertisementSetting != nullptr, kAdvertisementSettingPath},
    };
    // Stops at the first absent setting in load order: with the quality and report settings both
    // null, only the quality path is named.
    for (const auto& [loaded, path] : settings) {
        if (!loaded) {
            throw GameLogicException(
                fmt::format("global setting \"{0}\" is not loaded or holds another setting type",
                            AssetPathUtility::GetCommonAssetPath(path)));
        }
    }
}

void ResetResourcesForTests() {
    ResourceUtility::nextResourceId = 0;
    ResourceUtility::loadingResourceIdSet.clear();
    // Only the pointers are dropped; no record is unloaded here.
    SettingUtility::gameSetting = nullptr;
    SettingUtility::qualitySetting = nullptr;
    SettingUtility::reportSetting = nullptr;
    SettingUtility::advertisementSetting = nullptr;
}

}  // namespace Game
