#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/game_system.h"
#include "services/event_writer.h"

namespace Game {

class GameDataSystem;

// Reports the game's milestones to the two analytics services, one operation per event. "Level" is
// always the saved passed-stage count + 1 and "games" the attempts at the current stage; the callers
// pass them. Every operation needs GameDataSystem (GameLogicException "ReportEventSystem 需要
// GameDataSystem" otherwise). Created by start-up after the settings and the save are loaded; lives
// for the run. Enabling it initialises and starts the attribution service with ReportSetting's
// Android developer key (empty while no ReportSetting is loaded) and the application identifier, and
// initialises the social service.
//
// Value texts: integers in plain decimal; float and double values in shortest general form with a
// decimal point ("12.4", "75", "0.375").
class ReportEventSystem : public GameSystem<ReportEventSystem> {
public:
    explicit ReportEventSystem(CreateKey key);

    // The save system every report reads; throws GameLogicException "ReportEventSystem 需要
    // GameDataSystem" when none is registered. Callers take a report's "Level" and "games" from it
    // too, so a missing save fails every report the same way, whoever asks for it.
    static const GameDataSystem& RequireGameData();

    void OnEnable() override;

    // "qrt_pub_progress_res", on the first launch only (GameLaunchTimes 1): ComputeShaderSupport.
    void ReportGameLaunch();
    // "qrt_pub_progress_startloading": LoadTime.
    void ReportLoginLoadingTime(std::int64_t loadMilliSeconds);
    // "qrt_pub_progress_levelloading": LoadTime, Level, games.
    void ReportLevelLoadingTime(std::int64_t loadMilliSeconds, int level, int playCount);
    // "qrt_pub_progress_start": Level, games.
    void ReportStartGame(int level, int playCount);
    // "qrt_pub_progress_result": Level, games, level_fps, level_gameslength, player_progress,
    // player_road_x/y/z, level_state.
    void ReportGameResult(int level, int playCount, int fps, float playTime, double levelProgress, float posX,
                          float posY, float posZ, const std::string& state);
    // "qrt_pub_progress_finish": Level, games, level_state, level_coin, sum_coin.
    void ReportLevelFinish(int level, int playCount, const std::string& state, int getcoin, int allGetCoin);
    // "qrt_pri_progress_action": hold_time, Level, games.
    void ReportLevelAction(float holdTime, int level, int playCount);
    // "qrt_pri_progress_tap": Level, games, tap_time.
    void ReportPlayerTap(int level, int playCount, int tapCount);

private:
    // With analytics off both services drop every event, so none is built (no parameter texts, no
    // maps): a report then only checks for the save, failing without one as it always does.
    static bool BuildsEvents();

    std::unique_ptr<EventWriter> eventWriter;
};

}  // namespace Game
