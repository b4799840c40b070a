#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/assets/asset.h"

namespace rt {

// Decoded sound: interleaved float samples in -1 … 1 at the rate it was recorded at. Shared and
// immutable once made, so the mixer can read it on the audio thread while the main thread holds it.
class AudioClip {
public:
    // `samples` holds frames x channels values; channels is 1 or 2, sampleRate in Hz (> 0).
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    // A 16-bit PCM RIFF/WAVE file, mono or stereo. Throws std::runtime_error naming `name` for anything
    // else (another sample format, a truncated or missing chunk).
    static std::shared_ptr<const AudioClip> FromWav(std::string_view bytes, std::string name);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
    // Length at its own rate and pitch 1 (s).
    double length() const { return static_cast<double>(frames()) / sampleRate_; }
    // Sample of `channel` at `frame` (both in range).
    float Sample(std::int64_t frame, int channel) const { return samples_[frame * channels_ + channel]; }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

// A clip in the asset store ("Assets/Game/Sound/Click.wav"), loaded through the resource manager.
class AudioClipAsset : public Asset {
public:
    explicit AudioClipAsset(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}

    static const AssetType& Type();

    // Stays valid after the asset is unloaded for whoever copied the pointer.
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

private:
    std::shared_ptr<const AudioClip> clip_;
};

// How a setting record names a clip: its game-relative asset path, written {"path": "Sound/Click.wav"};
// `loaded` is filled in by whoever loads the record's clips and is absent until then.
struct AudioClipRef {
    std::string path;
    std::shared_ptr<const AudioClip> loaded;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("path", path);
    }
};

}  // namespace rt
