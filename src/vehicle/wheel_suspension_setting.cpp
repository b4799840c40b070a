/*
 * Starts the three curves as straight lines from (0, 0) to (1, 1), so a factor equals its input
 * until an asset overrides the curve, and registers the type by name.
 */
#include "vehicle/wheel_suspension_setting.h"

#include "platform/framework/assets/setting_asset_registry.h"

namespace Game {

WheelSuspensionSetting::WheelSuspensionSetting()
    : springForceCurve(rt::AnimationCurve::Linear(0, 0, 1, 1)),
      damperBumpForceCurve(rt::AnimationCurve::Linear(0, 0, 1, 1)),
      damperReboundForceCurve(rt::AnimationCurve::Linear(0, 0, 1, 1)) {}

void WheelSuspensionSetting::RegisterSettingType() {
    rt::SettingAssetRegistry::Register<WheelSuspensionSetting>("WheelSuspensionSetting");
}

}  // namespace Game
