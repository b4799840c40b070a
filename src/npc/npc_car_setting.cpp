#include "npc/npc_car_setting.h"

#include "platform/framework/assets/setting_asset_registry.h"

namespace Game {

void NPCCarSetting::RegisterSettingType() {
    rt::SettingAssetRegistry::Register<NPCCarSetting>("NPCCarSetting");
}

}  // namespace Game
