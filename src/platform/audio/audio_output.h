#pragma once

#include "platform/audio/audio_mixer.h"

namespace rt {

// Where the mix goes: a sound device, or nowhere. Owns the mixer its sources play on; the sources
// must be gone before the output is.
class AudioOutput {
public:
    explicit AudioOutput(int sampleRate) : mixer_(sampleRate) {}
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    virtual ~AudioOutput() = default;

    AudioMixer& mixer() { return mixer_; }

    // True when nothing is heard (the null output).
    virtual bool IsSilent() const = 0;
    // Called once a frame with the unscaled frame time (s). A device plays on its own thread and ignores
    // it; the null output moves its voices on by that much so one-shots end as they would when heard.
    virtual void Pump(double /*seconds*/) {}

private:
    AudioMixer mixer_;
};

// The output of a run without a sound device (headless, the dummy driver, no device opened): it mixes
// nothing, only advances the voices on Pump, on the main thread.
class NullAudioOutput final : public AudioOutput {
public:
    static constexpr int kSampleRate = 44100;

    NullAudioOutput() : AudioOutput(kSampleRate) {}

    bool IsSilent() const override { return true; }
    void Pump(double seconds) override;

private:
    double owedFrames_ = 0;  // fraction of a frame carried to the next pump
};

}  // namespace rt
