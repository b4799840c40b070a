/*
 * Runs a fixed set of voices, addressed by index, and sums the playing ones into a stereo buffer.
 * Setters change a voice's fields under the mutex, and Mix reads and advances them under the same
 * mutex, so a change takes effect between two buffers, never inside one. Calls with an index out
 * of range do nothing, so the -1 of a failed AcquireVoice can be passed on without a check.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace rt {

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate) {
    if (sampleRate <= 0) throw std::invalid_argument("an audio mixer needs a positive sample rate");
}

int AudioMixer::AcquireVoice() {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kVoiceCount; ++i) {
        if (!voices_[i].taken) {
            voices_[i] = Voice{};
            voices_[i].taken = true;
            return i;
        }
    }
    return -1;
}

void AudioMixer::ReleaseVoice(int voice) {
    if (!Valid(voice)) return;
    std::shared_ptr<const AudioClip> dropped;  // released after the lock, on this thread
    std::lock_guard lock(mutex_);
    dropped = std::move(voices_[voice].clip);
    voices_[voice] = Voice{};
}

void AudioMixer::SetClip(int voice, std::shared_ptr<const AudioClip> clip) {
    if (!Valid(voice)) return;
    std::lock_guard lock(mutex_);
    Voice& v = voices_[voice];
    std::swap(v.clip, clip);  // the old clip goes when `clip` leaves scope, on this thread
    // A new clip always leaves the voice stopped at the start; it takes another Play to hear it.
    v.playing = false;
    v.position = 0;
}

void AudioMixer::SetVolume(int voice, float volume) {
    if (!Valid(voice)) return;
    std::lock_guard lock(mutex_);
    voices_[voice].volume = std::clamp(volume, 0.0f, 1.0f);
    // A stopped voice has nothing to click, so its gain jumps to the target instead of ramping.
    if (!voices_[voice].playing) voices_[voice].gain = voices_[voice].volume;
}

void AudioMixer::SetPitch(int voice, float pitch) {
    if (!Valid(voice)) return;
    std::lock_guard lock(mutex_);
    // Keeping pitch above zero means the position only moves forward, so MixVoice never indexes
    // before the clip's start.
    voices_[voice].pitch = pitch > 0 ? pitch : 1.0f;
}

void AudioMixer::SetLoop(int voice, bool loop) {
    if (!Valid(voice)) return;
    std::lock_guard lock(mutex_);
    voices_[voice].loop = loop;
}

void AudioMixer::Play(int voice) {
    if (!Valid(voice)) return;
    std::lock_guard lock(mutex_);
    Voice& v = voices_[voice];
    v.position = 0;
    v.gain = v.volume;
    // MixVoice relies on this: it dereferences the clip unchecked and divides by its length in
    // fmod, so a missing or empty clip must never count as playing.
    v.playing = v.clip != nullptr && v.clip->frames() > 0;
}

void AudioMixer::Stop(int voice) {
    if (!Valid(voice)) return;
    std::lock_guard lock(mutex_);
    voices_[voice].playing = false;
}

bool AudioMixer::IsPlaying(int voice) const {
    if (!Valid(voice)) return false;
    std::lock_guard lock(mutex_);
    return voices_[voice].playing;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    // Voices add to the buffer, so it has to start silent.
    if (out != nullptr) std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.playing) MixVoice(v, out, frames);
    }
    if (out == nullptr) return;
    // Clamped only after all voices are summed: two at 0.8 give 1.6, which a master volume of 0.5
    // still brings down to 0.8 undistorted.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i] * masterVolume_, -1.0f, 1.0f);
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) const {
    const AudioClip& clip = *v.clip;
    const std::int64_t length = clip.frames();
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output at pitch 1 advances by
    // 0.5.
    const double step = static_cast<double>(clip.sampleRate()) / sampleRate_ * v.pitch;
    const float rampStep = 1.0f / kRampFrames;
    // 0 for a mono clip, so both sides read the same channel.
    const int right = clip.channels() - 1;
    for (int f = 0; f < frames; ++f) {
        if (v.position >= static_cast<double>(length)) {
            if (!v.loop) {
                v.playing = false;
                return;
            }
            // The remainder keeps the fraction, so loops stay in time: position 100.5 in a
            // 100-frame clip resumes at 0.5. fmod also copes with a step longer than the clip.
            v.position = std::fmod(v.position, static_cast<double>(length));
        }
        // min and max stop exactly on the target, so the inequality ends; a change from 0 to 1
        // takes 256 frames, from 0.5 to 1 takes 128.
        if (v.gain != v.volume) {
            v.gain = v.gain < v.volume ? std::min(v.volume, v.gain + rampStep) : std::max(v.volume, v.gain - rampStep);
        }
        if (out != nullptr) {
            auto i0 = static_cast<std::int64_t>(v.position);
            // Past the last frame a loop blends into frame 0, while a one-shot repeats its last
            // frame rather than read beyond the clip.
            std::int64_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
            // Position 2.25 gives t = 0.25: three quarters of frame 2 and one quarter of frame 3.
            auto t = static_cast<float>(v.position - static_cast<double>(i0));
            float left = clip.Sample(i0, 0) + (clip.Sample(i1, 0) - clip.Sample(i0, 0)) * t;
            float rightSample = clip.Sample(i0, right) + (clip.Sample(i1, right) - clip.Sample(i0, right)) * t;
            out[2 * f] += left * v.gain;
            out[2 * f + 1] += rightSample * v.gain;
        }
        v.position += step;
    }
    // A one-shot that reached its end exactly at the buffer's end is over now, not one buffer later.
    if (!v.loop && v.position >= static_cast<double>(length)) v.playing = false;
}

}  // namespace rt
