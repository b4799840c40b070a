/*
 * Turns each game milestone into one named analytics event and sends it at once. OnEnable brings
 * up the attribution and social services; after that a report first checks for the save and for
 * analytics being enabled, then drives the one shared EventWriter through StartWrite, AddParameter
 * and FlushEvent. StartWrite resets the writer's maps, so no parameter carries over from the
 * previous report. Each sequence runs to its end within one call, which is what lets all reports
 * share a single writer on the main thread.
 */
#include "services/report_event_system.h"

#include <fmt/format.h>

#include "core/game_logic_exception.h"
#include "data/save/game_data_system.h"
#include "data/setting_utility.h"
#include "platform/analytics/analytics_services.h"
#include "platform/analytics/system_info.h"
#include "platform/app_facts/application.h"
#include "services/report_event_name.h"
#include "services/report_parameter_name.h"

namespace Game {

namespace {

// Shortest text that reads back as the same value, decimal point whatever the locale.
template <class T>
std::string Text(T value) {
    // The value is formatted in its own type: 12.4f gives "12.4", whereas widening it to double
    // first would give "12.399999618530273". A whole float such as 75.0f gives "75".
    return fmt::format("{0}", value);
}

}  // namespace

ReportEventSystem::ReportEventSystem(CreateKey key)
    : GameSystem(key), eventWriter(std::make_unique<EventWriter>()) {}

void ReportEventSystem::OnEnable() {
    GameSystem::OnEnable();
    const ReportSetting* setting = SettingUtility::ReportSetting();
    rt::AttributionSdk& attribution = rt::AnalyticsServices::Attribution();
    attribution.InitSDK(setting != nullptr ? setting->AttributionDevKeyAndroid() : std::string(),
                        rt::Application::identifier());
    // Comes after InitSDK, which supplies the key and identifier the service is started with.
    attribution.StartSDK();
    rt::AnalyticsServices::Social().Init();
}

const GameDataSystem& ReportEventSystem::RequireGameData() {
    const GameDataSystem* data = GameDataSystem::Get();
    if (data == nullptr) throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    return *data;
}

// The reference is dropped because the call is made only for its throw. It precedes Enabled(), so
// a missing save shows up even with analytics off.
bool ReportEventSystem::BuildsEvents() {
    RequireGameData();
    return rt::AnalyticsServices::Enabled();
}

void ReportEventSystem::ReportGameLaunch() {
    // Reads the count directly instead of going through BuildsEvents, but keeps its order: the
    // save is required before Enabled() is asked. The current launch must already be counted here:
    // 1 sends the event, 0 or 2 sends nothing.
    if (RequireGameData().GameLaunchTimes() != 1 || !rt::AnalyticsServices::Enabled()) return;
    eventWriter->StartWrite(ReportEventName::Register);
    eventWriter->AddParameter(ReportParameterName::ComputeShaderSupport,
                              rt::SystemInfo::supportsComputeShaders() ? "1" : "0");
    eventWriter->FlushEvent();
}

void ReportEventSystem::ReportLoginLoadingTime(std::int64_t loadMilliSeconds) {
    if (!BuildsEvents()) return;
    eventWriter->StartWrite(ReportEventName::StartLoadingTime);
    eventWriter->AddParameter(ReportParameterName::LoadTime, Text(loadMilliSeconds));
    eventWriter->FlushEvent();
}

void ReportEventSystem::ReportLevelLoadingTime(std::int64_t loadMilliSeconds, int level, int playCount) {
    if (!BuildsEvents()) return;
    eventWriter->StartWrite(ReportEventName::LevelLoadingTime);
    // Keys must differ from each other and from the five defaults StartWrite has just added, since
    // AddParameter throws on a repeated key and the event would then not be flushed.
    eventWriter->AddParameter(ReportParameterName::LoadTime, Text(loadMilliSeconds));
    eventWriter->AddParameter(ReportParameterName::Level, Text(level));
    eventWriter->AddParameter(ReportParameterName::PlayCount, Text(playCount));
    eventWriter->FlushEvent();
}

void ReportEventSystem::ReportStartGame(int level, int playCount) {
    if (!BuildsEvents()) return;
    eventWriter->StartWrite(ReportEventName::StartGame);
    eventWriter->AddParameter(ReportParameterName::Level, Text(level));
    eventWriter->AddParameter(ReportParameterName::PlayCount, Text(playCount));
    eventWriter->FlushEvent();
}

void ReportEventSystem::ReportGameResult(int level, int playCount, int fps, float playTime,
                                         double levelProgress, float posX, float posY, float posZ,
                                         const std::string& state) {
    if (!BuildsEvents()) return;
    eventWriter->StartWrite(ReportEventName::GamResult);
    eventWriter->AddParameter(ReportParameterName::Level, Text(level));
    eventWriter->AddParameter(ReportParameterName::PlayCount, Text(playCount));
    eventWriter->AddParameter(ReportParameterName::FPS, Text(fps));
    eventWriter->AddParameter(ReportParameterName::GameLength, Text(playTime));
    // A double, unlike the float time and positions around it; 0.375 is sent as "0.375". The state
    // further down is already text and goes out unchanged.
    eventWriter->AddParameter(ReportParameterName::Progress, Text(levelProgress));
    eventWriter->AddParameter(ReportParameterName::PosX, Text(posX));
    eventWriter->AddParameter(ReportParameterName::PosY, Text(posY));
    eventWriter->AddParameter(ReportParameterName::PosZ, Text(posZ));
    eventWriter->AddParameter(ReportParameterName::State, state);
    eventWriter->FlushEvent();
}

void ReportEventSystem::ReportLevelFinish(int level, int playCount, const std::string& state, int getcoin,
                                          int allGetCoin) {
    if (!BuildsEvents()) return;
    eventWriter->StartWrite(ReportEventName::GameFinish);
    eventWriter->AddParameter(ReportParameterName::Level, Text(level));
    eventWriter->AddParameter(ReportParameterName::PlayCount, Text(playCount));
    eventWriter->AddParameter(ReportParameterName::State, state);
    // The two coin amounts are neighbouring ints, so swapped arguments would still compile:
    // getcoin goes out as "level_coin", allGetCoin as "sum_coin".
    eventWriter->AddParameter(ReportParameterName::RewardsCoin, Text(getcoin));
    eventWriter->AddParameter(ReportParameterName::AllGetCoin, Text(allGetCoin));
    eventWriter->FlushEvent();
}

// The hold time comes before level and playCount here, while ReportPlayerTap takes its own value
// last.
void ReportEventSystem::ReportLevelAction(float holdTime, int level, int playCount) {
    if (!BuildsEvents()) return;
    eventWriter->StartWrite(ReportEventName::LevelAction);
    eventWriter->AddParameter(ReportParameterName::HoldTime, Text(holdTime));
    eventWriter->AddParameter(ReportParameterName::Level, Text(level));
    eventWriter->AddParameter(ReportParameterName::PlayCount, Text(playCount));
    eventWriter->FlushEvent();
}

void ReportEventSystem::ReportPlayerTap(int level, int playCount, int tapCount) {
    if (!BuildsEvents()) return;
    eventWriter->StartWrite(ReportEventName::LevelTap);
    eventWriter->AddParameter(ReportParameterName::Level, Text(level));
    eventWriter->AddParameter(ReportParameterName::PlayCount, Text(playCount));
    // The key's text is "tap_time", but the value is a count: 12 taps are sent as "12".
    eventWriter->AddParameter(ReportParameterName::TapCount, Text(tapCount));
    eventWriter->FlushEvent();
}

}  // namespace Game
