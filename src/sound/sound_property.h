#pragma once

#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace Game {

// One sound definition of a SoundResourceSet, keyed by `index`. The clip is named by its asset path
// and filled in when the set's clips are loaded (absent until then, or when the file is missing).
struct SoundProperty {
    std::int32_t index = 0;
    rt::AudioClipRef clip;
    // Playback volume 0 … 1.
    float volume = 1;
    // Fade-in on play (s); 0 or less starts at full volume.
    float fadeInTime = 0;
    // Fade-out on stop (s); 0 or less stops at once.
    float fadeOutTime = 0;
    // Whether the sound may play several times at once; nothing reads it.
    bool canDuplicate = false;
    bool isLoop = false;

    std::int32_t Index() const { return index; }
    const rt::AudioClip* Clip() const { return clip.loaded.get(); }
    float Volume() const { return volume; }
    float FadeInTime() const { return fadeInTime; }
    float FadeOutTime() const { return fadeOutTime; }
    bool CanDuplicate() const { return canDuplicate; }
    bool IsLoop() const { return isLoop; }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("index", index);
        v.Field("clip", clip);
        v.Field("volume", volume);
        v.Field("fadeInTime", fadeInTime);
        v.Field("fadeOutTime", fadeOutTime);
        v.Field("canDuplicate", canDuplicate);
        v.Field("isLoop", isLoop);
    }
};

}  // namespace Game
