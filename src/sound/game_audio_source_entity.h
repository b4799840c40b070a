#pragma once

#include <optional>

#include "platform/audio/audio_source.h"
#include "sound/sound_property.h"

namespace Game {

// Plays one sound definition on one audio source, fading in on Play and out on Stop as the definition
// says (volume tweens on game time, the tweening facility's default ease). Not an entity of the
// framework: a plain object beside its source, which must outlive it. Main thread only.
class GameAudioSourceEntity {
public:
    explicit GameAudioSourceEntity(rt::AudioSource* audioSource) : audioSource(audioSource) {}

    rt::AudioSource* AudioSource() const { return audioSource; }

    const Game::SoundProperty& SoundProperty() const { return soundProperty; }
    // Stores the definition and gives the source its clip, volume and loop flag.
    void SetSoundProperty(const Game::SoundProperty& property);

    bool IsPlaying() const { return audioSource != nullptr && audioSource->isPlaying(); }
    const rt::AudioClip* Clip() const { return audioSource != nullptr ? audioSource->clip().get() : nullptr; }
    // The override when there is one, else the definition's volume.
    float Volume() const { return overrideVolume.value_or(soundProperty.volume); }

    // Cancels a running fade, then starts from silence and fades to Volume() over fadeInTime (or starts
    // at Volume() when fadeInTime is 0 or less) and plays.
    void Play();
    // Nothing when not playing. Otherwise cancels a running fade, then fades from the current volume to 0
    // over fadeOutTime and stops at the end (or stops at once when fadeOutTime is 0 or less).
    void Stop();
    // Replaces the definition's volume (absent removes the override) and applies Volume() at once.
    void OverrideVolume(std::optional<float> volume);

private:
    rt::AudioSource* audioSource;
    Game::SoundProperty soundProperty;
    std::optional<float> overrideVolume;
};

}  // namespace Game
