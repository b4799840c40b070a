#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/framework/assets/setting_asset.h"
#include "sound/sound_property.h"

namespace Game {

// A catalogue of sound definitions ("Setting/SoundResourceSet.asset"). The file lists them; OnEnable,
// run by whoever loads the set once it has arrived, indexes them by their `index`. Entries are absent
// only when made in code (a file's entries are objects); the map points into the list, so the list is
// not resized after OnEnable.
class SoundResourceSet : public rt::SettingAsset {
public:
    static void RegisterSettingType();

    // Builds soundPropertyMap from the list in order. An absent entry logs "有音效配置丢失了引用" and
    // ends the walk; a second definition with an index already in the map throws std::logic_error,
    // leaving the entries before it indexed.
    void OnEnable();

    // The definition with that index, or null.
    const SoundProperty* GetAudio(std::int32_t id) const;

    // For the loader, which fills in each entry's clip.
    std::vector<std::optional<SoundProperty>>& SoundProperties() { return soundProperties; }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("soundProperties", soundProperties);
    }

private:
    std::vector<std::optional<SoundProperty>> soundProperties;
    std::map<std::int32_t, const SoundProperty*> soundPropertyMap;
};

}  // namespace Game
