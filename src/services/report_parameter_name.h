#pragma once

namespace Game {

// Names of the analytics event parameters; the back end keys on them.
class ReportParameterName {
public:
    // The five every event carries first.
    static constexpr const char* GameLaunchTimes = "TotalLoginTimes";
    static constexpr const char* TotalGameSeconds = "TotalGameLength";
    static constexpr const char* Version = "Version";
    static constexpr const char* GameVariantName = "GameVariantName";
    static constexpr const char* DeviceId = "DeviceID";

    static constexpr const char* ComputeShaderSupport = "ComputeShaderSupport";  // "1" or "0"
    static constexpr const char* LoadTime = "LoadTime";                          // milliseconds
    static constexpr const char* Level = "Level";                                // passed stages + 1
    static constexpr const char* PlayCount = "games";               // attempts at the current stage
    static constexpr const char* FPS = "level_fps";                 // average frame rate of the race
    static constexpr const char* GameLength = "level_gameslength";  // seconds raced
    static constexpr const char* Progress = "player_progress";      // route progress, 0 .. 1
    static constexpr const char* PosX = "player_road_x";
    static constexpr const char* PosY = "player_road_y";
    static constexpr const char* PosZ = "player_road_z";
    static constexpr const char* State = "level_state";  // "victory" or "fail"
    static constexpr const char* RewardsCoin = "level_coin";
    static constexpr const char* AllGetCoin = "sum_coin";
    static constexpr const char* HoldTime = "hold_time";  // seconds the screen was held
    static constexpr const char* TapCount = "tap_time";   // number of taps
    // No event sends it.
    static constexpr const char* RewardAdLocate = "RwType";
};

// Kept with the parameter names for the rewarded-ad placements; it holds none.
class RewardAdLocate {};

}  // namespace Game
