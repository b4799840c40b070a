#pragma once

#include <cstdint>

#include "platform/framework/assets/setting_asset.h"

namespace Game {

// Game-wide tuning, "Setting/GameSetting.asset".
class GameSetting : public rt::SettingAsset {
public:
    // Levels in the level cycle: past it the saved level starts again at 1, and the home screen picks
    // the next level's flag from it.
    std::int32_t MaxLevelCount() const { return maxLevelCount; }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("maxLevelCount", maxLevelCount);
    }

private:
    std::int32_t maxLevelCount = 5;
};

}  // namespace Game
