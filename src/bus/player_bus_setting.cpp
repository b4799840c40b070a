/*
 * Starts the engine and brake curves as straight lines crossing at 0.5 at half speed, and
 * registers the setting type by name.
 */
#include "bus/player_bus_setting.h"

#include "platform/framework/assets/setting_asset_registry.h"

namespace Game {

PlayerBusSetting::BugEngineParameter::BugEngineParameter()
    : engineForceCurve(rt::AnimationCurve::Linear(0, 1, 1, 0)),
      brakeForceCurve(rt::AnimationCurve::Linear(0, 0, 1, 1)) {}

void PlayerBusSetting::RegisterSettingType() {
    rt::SettingAssetRegistry::Register<PlayerBusSetting>("PlayerBusSetting");
}

}  // namespace Game
