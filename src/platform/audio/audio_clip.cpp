/*
 * Turns WAV bytes into float clips. DecodeClip, held by the asset type, passes a file's contents
 * to FromWav, which walks the RIFF chunks, takes channels and rate from the format chunk, converts
 * the data chunk and hands the samples to the constructor. Bad input ends in an exception, never
 * in a partial clip.
 */
#include "platform/audio/audio_clip.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace rt {

namespace {

// Little-endian, as RIFF stores numbers: bytes 10 27 00 00 (hex) give 10000. The casts through
// unsigned char stop bytes of 0x80 and up from being sign-extended. The caller makes sure all four
// bytes exist.
std::uint32_t ReadU32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t ReadU16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

std::unique_ptr<Asset> DecodeClip(std::string contents, std::string_view assetPath) {
    return std::make_unique<AudioClipAsset>(AudioClip::FromWav(contents, std::string(assetPath)));
}

constexpr AssetType kAudioClipType("AudioClip", &DecodeClip);

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    if (sampleRate_ <= 0 || (channels_ != 1 && channels_ != 2))
        throw std::invalid_argument(fmt::format("{0}: a clip needs a positive rate and 1 or 2 channels", name_));
    // Drops an incomplete last frame: 5 stereo samples become 4, so frames() x channels always
    // matches the stored size.
    samples_.resize(samples_.size() - samples_.size() % channels_);
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::string_view bytes, std::string name) {
    // Always throws, so the code after each check can rely on that check having passed.
    auto fail = [&name](std::string_view why) {
        throw std::runtime_error(fmt::format("{0} is not a 16-bit PCM WAV file: {1}", name, why));
    };
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") fail("no RIFF/WAVE header");
    int channels = 0;
    int rate = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        std::size_t size = ReadU32(bytes, at + 4);
        std::size_t body = at + 8;
        // Compared by subtraction because the loop condition guarantees body <= bytes.size(), so
        // nothing can wrap however large `size` is.
        if (size > bytes.size() - body) fail(fmt::format("chunk \"{0}\" runs past the end", id));
        if (id == "fmt ") {
            if (size < 16) fail("short format chunk");
            if (ReadU16(bytes, body) != 1) fail("not PCM");
            channels = ReadU16(bytes, body + 2);
            rate = static_cast<int>(ReadU32(bytes, body + 4));
            if (ReadU16(bytes, body + 14) != 16) fail("not 16 bits a sample");
            if (channels != 1 && channels != 2) fail("not mono or stereo");
            // A stored rate of 2^31 or more turns negative in the cast to int and is refused here
            // too.
            if (rate <= 0) fail("no sample rate");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) fail("data before the format chunk");
            // Two bytes a sample; an odd last byte is ignored.
            std::vector<float> samples(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>(ReadU16(bytes, body + 2 * i)) / 32768.0f;
            return std::make_shared<const AudioClip>(std::move(name), rate, channels, std::move(samples));
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    fail("no data chunk");
    // Never reached, since fail throws; the compiler cannot tell that from the lambda.
    return nullptr;
}

const AssetType& AudioClipAsset::Type() {
    return kAudioClipType;
}

}  // namespace rt
