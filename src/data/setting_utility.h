#pragma once

#include "data/settings/advertisement_setting.h"
#include "data/settings/game_setting.h"
#include "data/settings/quality_setting.h"
#include "data/settings/report_setting.h"
#include "platform/tasks/task.h"

namespace Game {

// The four global setting assets, loaded once at start-up and served to the whole game. Each property
// is absent before loading and absent when the asset at its path holds another record type; the records
// stay loaded for the rest of the run and are read-only. Main thread only.
class SettingUtility {
public:
    // Game-relative paths of the four, in load order.
    static constexpr const char* kGameSettingPath = "Setting/GameSetting.asset";
    static constexpr const char* kQualitySettingPath = "Setting/QualitySetting.asset";
    static constexpr const char* kReportSettingPath = "Setting/ReportSetting.asset";
    static constexpr const char* kAdvertisementSettingPath = "Setting/AdvertisementSetting.asset";

    // Makes the four record types loadable by their "$type" names ("GameSetting", ...). Idempotent.
    static void RegisterSettingTypes();

    // Loads the four side by side (paths through AssetPathUtility::GetCommonAssetPath, so a variant may
    // override any of them) and assigns the properties once all four have arrived. Ends with the first
    // load's error when one fails, and with RequireLoaded's error when one arrived as another type.
    static rt::Task<void> LoadSettingsAsync();

    // Throws GameLogicException naming the full asset path of the first absent setting: every user of
    // the properties expects its record.
    static void RequireLoaded();

    static const Game::GameSetting* GameSetting() { return gameSetting; }
    static const Game::QualitySetting* QualitySetting() { return qualitySetting; }
    static const Game::ReportSetting* ReportSetting() { return reportSetting; }
    static const Game::AdvertisementSetting* AdvertisementSetting() { return advertisementSetting; }

    // Only LoadSettingsAsync (and tests standing in for it) set these.
    static void SetGameSetting(const Game::GameSetting* setting) { gameSetting = setting; }
    static void SetQualitySetting(const Game::QualitySetting* setting) { qualitySetting = setting; }
    static void SetReportSetting(const Game::ReportSetting* setting) { reportSetting = setting; }
    static void SetAdvertisementSetting(const Game::AdvertisementSetting* setting) {
        advertisementSetting = setting;
    }

private:
    friend void ResetResourcesForTests();

    static const Game::GameSetting* gameSetting;
    static const Game::QualitySetting* qualitySetting;
    static const Game::ReportSetting* reportSetting;
    static const Game::AdvertisementSetting* advertisementSetting;
};

// Test-only: puts ResourceUtility's load-id registry and SettingUtility's four properties back to a
// fresh run. Test fixtures call it between tests; the game never does.
void ResetResourcesForTests();

}  // namespace Game
