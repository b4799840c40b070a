#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"

namespace rt {

class AudioMixer;

// One voice of a mixer, steered from the main thread: a clip, volume, pitch, loop flag, play and stop.
// The getters answer what was last set here (a tween reads the volume it is fading from), except
// isPlaying, which asks the mixer (a one-shot ends by itself). Destroying the source frees its voice and
// kills the tweens keyed by it (volume fades), so none outlives it. A source made when every voice is
// taken stays silent and never plays. The mixer must outlive it.
class AudioSource {
public:
    explicit AudioSource(AudioMixer& mixer);
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource();

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Stops the source.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    // 0 … 1.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Playback speed factor; 1 plays the clip as recorded.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    // From the clip's start (again, when already playing).
    void Play();
    void Stop();
    bool isPlaying() const;

private:
    AudioMixer* mixer_;
    int voice_;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
};

}  // namespace rt
