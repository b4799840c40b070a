/*
 * Registers SoundSetting with the asset registry under its type name.
 */
#include "sound/sound_setting.h"

#include "platform/framework/assets/setting_asset_registry.h"

namespace Game {

void SoundSetting::RegisterSettingType() {
    rt::SettingAssetRegistry::Register<SoundSetting>("SoundSetting");
}

}  // namespace Game
