/*
 * Holds the last settings asked for and passes each change to the mixer under the voice index
 * taken at construction.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <utility>

#include "platform/audio/audio_mixer.h"
#include "platform/tweening/tween_manager.h"

namespace rt {

AudioSource::AudioSource(AudioMixer& mixer) : mixer_(&mixer), voice_(mixer.AcquireVoice()) {}

AudioSource::~AudioSource() {
    // Fades keyed by this object are killed first; with no current tween manager there is nothing
    // to kill.
    if (TweenManager* tweens = TweenManager::Current()) tweens->Kill(this);
    mixer_->ReleaseVoice(voice_);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    // Passes the member, since the parameter is empty after the move.
    mixer_->SetClip(voice_, clip_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    mixer_->SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    // Zero, negative and NaN factors become 1, so -2 plays at recorded speed.
    pitch_ = pitch > 0 ? pitch : 1.0f;
    mixer_->SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    mixer_->SetLoop(voice_, loop);
}

void AudioSource::Play() {
    mixer_->Play(voice_);
}

void AudioSource::Stop() {
    mixer_->Stop(voice_);
}

bool AudioSource::isPlaying() const {
    return mixer_->IsPlaying(voice_);
}

}  // namespace rt
