/*
 * Registers the lane tuning asset type and validates a loaded asset field by field. The check
 * throws at the first bad field, so one run reports one problem.
 */
#include "npc/npc_car_setting.h"

#include <fmt/format.h>

#include "entity/load_check.h"
#include "platform/framework/assets/setting_asset_registry.h"
#include "platform/scene_loader/scene_load_error.h"

namespace Game {

void NPCCarSetting::RegisterSettingType() {
    rt::SettingAssetRegistry::Register<NPCCarSetting>("NPCCarSetting");
}

void NPCCarSetting::Check(const std::string& file) const {
    const auto fail = [&file](const std::string& field, const std::string& problem) {
        throw rt::SceneLoadError(fmt::format("{0}: field '{1}': {2}", file, field, problem));
    };
    // The negated >= also catches NaN, for which any such comparison is false; a plain < 0 test
    // would let it through.
    if (!(spawnNpcTime >= 0)) fail("spawnNpcTime", "must be 0 s or more");
    if (!(intervalTime >= 0)) fail("intervalTime", "must be 0 s or more");
    if (!(npcSpeed >= 0)) fail("npcSpeed", "must be 0 m per step or more");
    if (npcList.empty()) fail("npcList", "a lane needs a car name");
    // The index goes into the field name, counted from 0: a bad third name is reported as
    // npcList[2].
    for (std::size_t i = 0; i < npcList.size(); ++i) {
        const std::string& name = npcList[i];
        if (!LoadCheck::IsAssetName(name))
            fail(fmt::format("npcList[{0}]", i),
                 fmt::format("'{0}' is not a car asset name under AICar/", name));
    }
}

}  // namespace Game
