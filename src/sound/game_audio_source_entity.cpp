/*
 * Drives one audio source from one sound definition. Play and Stop move the volume with tweens
 * registered on the source, and both kill the running fade first, so an old fade does not compete
 * with the new one. With a null source nothing is played, but the definition and the override are
 * still stored.
 */
#include "sound/game_audio_source_entity.h"

#include "platform/tweening/audio_volume_tween.h"
#include "platform/tweening/tween_manager.h"

namespace Game {

namespace {

// Stops the source's fades without completing them (a fade-out's stop does not run).
void KillFades(rt::AudioSource* source) {
    if (rt::TweenManager* tweens = rt::TweenManager::Current()) tweens->Kill(source, false);
}

}  // namespace

void GameAudioSourceEntity::SetSoundProperty(const Game::SoundProperty& property) {
    soundProperty = property;
    if (audioSource == nullptr) return;
    audioSource->SetClip(soundProperty.clip.loaded);
    audioSource->SetVolume(soundProperty.volume);
    audioSource->SetLoop(soundProperty.isLoop);
}

void GameAudioSourceEntity::Play() {
    if (audioSource == nullptr) return;
    // Without this, a fade-out still under way would reach its OnComplete and stop the sound just
    // restarted.
    KillFades(audioSource);
    if (soundProperty.fadeInTime > 0) {
        audioSource->SetVolume(0);
        rt::TweenVolume(audioSource, Volume(), soundProperty.fadeInTime);
    } else {
        audioSource->SetVolume(Volume());
    }
    audioSource->Play();
}

void GameAudioSourceEntity::Stop() {
    if (audioSource == nullptr || !audioSource->isPlaying()) return;
    KillFades(audioSource);
    if (soundProperty.fadeOutTime > 0) {
        // The callback captures the source and not this object, so only the source has to be alive
        // when the fade ends.
        rt::AudioSource* source = audioSource;
        rt::TweenVolume(source, 0, soundProperty.fadeOutTime).OnComplete([source] { source->Stop(); });
    } else {
        audioSource->Stop();
    }
}

void GameAudioSourceEntity::OverrideVolume(std::optional<float> volume) {
    overrideVolume = volume;
    if (audioSource != nullptr) audioSource->SetVolume(Volume());
}

}  // namespace Game
