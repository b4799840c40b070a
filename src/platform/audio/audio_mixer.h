#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "platform/audio/audio_clip.h"

namespace rt {

// Mixes a fixed pool of voices into interleaved stereo float frames at one output rate. The main thread
// steers voices through AudioSource; the device's audio thread calls Mix. Both take one mutex, held by the
// main thread only for a field write and by Mix for one buffer (a few microseconds), and Mix never
// allocates or frees: a clip is dropped only by the main thread, so its last release happens there.
//
// Playback: a voice steps through its clip by clip rate / output rate x pitch frames per output frame,
// interpolating linearly between neighbouring samples (that is the resampling to the output rate). A mono
// clip feeds both channels. Volume changes while playing ramp over kRampFrames output frames so they do
// not click; a voice starts at its volume at once. The sum is scaled by the master volume and clamped to
// -1 … 1.
class AudioMixer {
public:
    static constexpr int kVoiceCount = 32;
    static constexpr int kRampFrames = 256;

    // `sampleRate` of the output (Hz, > 0).
    explicit AudioMixer(int sampleRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int sampleRate() const { return sampleRate_; }

    // A free voice, reset (no clip, volume 1, pitch 1, no loop, stopped), or -1 when all are taken.
    int AcquireVoice();
    // Stops the voice and frees it (its clip is dropped here, on the caller's thread).
    void ReleaseVoice(int voice);

    void SetClip(int voice, std::shared_ptr<const AudioClip> clip);
    // 0 … 1 (clamped).
    void SetVolume(int voice, float volume);
    // Playback speed and pitch factor (> 0; 0 or less is taken as 1).
    void SetPitch(int voice, float pitch);
    void SetLoop(int voice, bool loop);
    // From the clip's start; a voice without a clip stays stopped.
    void Play(int voice);
    void Stop(int voice);
    // False once a one-shot clip has played to its end.
    bool IsPlaying(int voice) const;

    // Scales the whole mix (0 … 1, clamped); 0 silences it.
    void SetMasterVolume(float volume);
    float MasterVolume() const;

    // Writes `frames` stereo frames (2 x frames floats) into `out`, overwriting it. A null `out` only moves
    // the voices on, as a device would have played them (the null output).
    void Mix(float* out, int frames);

private:
    struct Voice {
        bool taken = false;
        bool playing = false;
        bool loop = false;
        float volume = 1;  // target
        float gain = 1;    // applied, ramping towards volume
        float pitch = 1;
        double position = 0;  // clip frames
        std::shared_ptr<const AudioClip> clip;
    };

    void MixVoice(Voice& voice, float* out, int frames) const;
    bool Valid(int voice) const { return voice >= 0 && voice < kVoiceCount; }

    const int sampleRate_;
    mutable std::mutex mutex_;
    std::array<Voice, kVoiceCount> voices_;
    float masterVolume_ = 1;
};

}  // namespace rt
