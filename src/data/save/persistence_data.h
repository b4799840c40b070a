#pragma once

#include <cstdint>
#include <string>

namespace Game {

// The player's saved record. The defaults are what a new record holds (first launch, a damaged
// save, a clear). Fields are declared once in VisitFields, whose order is the order of the members
// in save.dat; the JSON keys are the field names. Plain data: no engine or core dependencies, so
// the save codec can be built on its own.
struct PersistenceData {
    std::int32_t dataVersion = -1;    // save format version; every save writes the current one
    std::int32_t variantVersion = 0;  // version of the variant setting variantName was drawn for
    std::string variantName = "Default";
    std::uint32_t totalGameTime = 0;  // whole seconds of play
    std::uint32_t gameLaunchTimes = 0;
    double firstLaunchGameUtcTimestamp = 0;  // whole Unix seconds (UTC) of the first launch
    double lastLeaveGameUtcTime = -1;        // whole Unix seconds (UTC) of the last focus loss
    std::int32_t QualityLevel = 0;           // index of the quality level last applied
    bool isMute = false;
    std::int32_t coin = 0;               // coins owned, never below 0
    std::int32_t level = 1;              // 1 ... the level count of the cycle
    std::int32_t currentLevel = 1;       // moves with level; names the level scene
    std::int32_t stage = 1;              // 1 ... 5 within the level
    std::int32_t currentStage = 1;       // moves with stage; names the level scene
    std::int32_t passLevel = 0;          // stages passed in total; never wraps
    std::int32_t nowLevelPlayCount = 1;  // attempts at the current stage
    std::int32_t getCoinCount = 0;       // sum of every coin change ever applied

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("dataVersion", dataVersion);
        v.Field("variantVersion", variantVersion);
        v.Field("variantName", variantName);
        v.Field("totalGameTime", totalGameTime);
        v.Field("gameLaunchTimes", gameLaunchTimes);
        v.Field("firstLaunchGameUtcTimestamp", firstLaunchGameUtcTimestamp);
        v.Field("lastLeaveGameUtcTime", lastLeaveGameUtcTime);
        v.Field("QualityLevel", QualityLevel);
        v.Field("isMute", isMute);
        v.Field("coin", coin);
        v.Field("level", level);
        v.Field("currentLevel", currentLevel);
        v.Field("stage", stage);
        v.Field("currentStage", currentStage);
        v.Field("passLevel", passLevel);
        v.Field("nowLevelPlayCount", nowLevelPlayCount);
        v.Field("getCoinCount", getCoinCount);
    }

    bool operator==(const PersistenceData&) const = default;
};

}  // namespace Game
