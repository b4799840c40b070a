/*
 * Feeds WAV files built in memory to the clip reader. Wav assembles the header and samples byte by
 * byte, so a test can change one header field at a time. The good files are checked for format,
 * frame count and samples scaled to floats; the bad ones must throw an error that names the file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace {

// WAV numbers are little-endian, so the low byte goes first: -32768 arrives as 0x8000 and is
// written as 00 80.
void PutU16(std::string& b, int v) {
    b += static_cast<char>(v & 0xff);
    b += static_cast<char>((v >> 8) & 0xff);
}
void PutU32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A WAV file with the given format fields and 16-bit samples, optionally with an odd-sized chunk the
// reader must skip (padding included) before the data.
std::string Wav(int format, int channels, int rate, int bits, const std::vector<std::int16_t>& samples,
                bool extraChunk = false) {
    std::string body = "WAVE";
    body += "fmt ";
    // Size of the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    PutU32(body, 16);
    PutU16(body, format);
    PutU16(body, channels);
    PutU32(body, static_cast<std::uint32_t>(rate));
    PutU32(body, static_cast<std::uint32_t>(rate * channels * bits / 8));
    PutU16(body, channels * bits / 8);
    PutU16(body, bits);
    if (extraChunk) {
        body += "LIST";
        // The size leaves out the padding byte written below. A reader that advanced by 3 alone
        // would start the next chunk one byte early and miss "data".
        PutU32(body, 3);
        body += "abc";
        body += '\0';
    }
    body += "data";
    // Two bytes a sample whatever bits says, so the 8-bit case differs from a valid file in its
    // header only.
    PutU32(body, static_cast<std::uint32_t>(samples.size() * 2));
    for (std::int16_t s : samples) PutU16(body, static_cast<std::uint16_t>(s));
    std::string file = "RIFF";
    // The RIFF size counts everything after itself, including "WAVE", but not the eight bytes of
    // tag and size.
    PutU32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

TEST(AudioClipTest, ReadsMonoAndStereoPcmAndSkipsOtherChunks) {
    auto mono = rt::AudioClip::FromWav(Wav(1, 1, 22050, 16, {0, 16384, -32768, 32767}, true), "mono.wav");
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->sampleRate(), 22050);
    ASSERT_EQ(mono->frames(), 4);
    // Samples are divided by 32768: 16384 gives 0.5 and -32768 exactly -1, while 32767 stays just
    // below 1, hence the tolerance two lines down.
    EXPECT_FLOAT_EQ(mono->Sample(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(mono->Sample(2, 0), -1.0f);
    EXPECT_NEAR(mono->Sample(3, 0), 1.0f, 1e-4f);

    auto stereo = rt::AudioClip::FromWav(Wav(1, 2, 44100, 16, {100, -100, 8192, -8192}), "stereo.wav");
    // Four interleaved values make two frames; frame 1 holds 8192 and -8192, a quarter of full
    // scale.
    ASSERT_EQ(stereo->frames(), 2);
    EXPECT_FLOAT_EQ(stereo->Sample(1, 0), 0.25f);
    EXPECT_FLOAT_EQ(stereo->Sample(1, 1), -0.25f);
    EXPECT_DOUBLE_EQ(stereo->length(), 2.0 / 44100);
}

TEST(AudioClipTest, RejectsWhatItCannotPlayNamingTheFile) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string truncated = Wav(1, 1, 22050, 16, {1, 2, 3, 4});
    // The data chunk still announces 8 bytes, but only 5 are left.
    truncated.resize(truncated.size() - 3);
    const Case cases[] = {
        {"not RIFF", "RIFX1234WAVEfmt "},
        {"float samples", Wav(3, 1, 22050, 16, {0})},
        {"8-bit samples", Wav(1, 1, 22050, 8, {0})},
        {"six channels", Wav(1, 6, 22050, 16, {0, 0, 0, 0, 0, 0})},
        {"data cut short", truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            rt::AudioClip::FromWav(c.bytes, "Assets/Game/Sound/Bad.wav");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Assets/Game/Sound/Bad.wav"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
