/*
 * Registers the sound set as a loadable asset type and indexes its definitions, so that GetAudio
 * is a map lookup instead of a walk through the list.
 */
#include "sound/sound_resource_set.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/log.h"
#include "platform/framework/assets/setting_asset_registry.h"

namespace Game {

void SoundResourceSet::RegisterSettingType() {
    rt::SettingAssetRegistry::Register<SoundResourceSet>("SoundResourceSet");
}

void SoundResourceSet::OnEnable() {
    for (const std::optional<SoundProperty>& property : soundProperties) {
        if (!property) {
            Log::Error("有音效配置丢失了引用");
            // Entries after the gap stay out of the map, so GetAudio gives null for their indices.
            return;
        }
        if (!soundPropertyMap.emplace(property->index, &*property).second)
            throw std::logic_error(fmt::format("An item with the same key has already been added. Key: {0}",
                                               property->index));
    }
}

const SoundProperty* SoundResourceSet::GetAudio(std::int32_t id) const {
    auto it = soundPropertyMap.find(id);
    return it == soundPropertyMap.end() ? nullptr : it->second;
}

}  // namespace Game
