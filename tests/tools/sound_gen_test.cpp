/*
 * Holds the generated sound effects to the files in the asset folder and to limits on length,
 * loudness and looping. Each test builds the sound set afresh with the generator. The first
 * compares its WAV bytes and file names with the folder, the second decodes those bytes through
 * the runtime's clip loader, and the third examines the raw signal of the looping hum.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/framework/asset_store.h"
#include "sound_set.h"
#include "wav_writer.h"

namespace {

std::filesystem::path SoundFolder() {
    return rt::AssetStore::FindDefaultRoot() / "Game" / "Sound";
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a missing sound shows up as a mismatch.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(SoundGenTest, TheCommittedSoundsAreWhatTheToolWrites) {
    std::set<std::string> written;
    for (const soundgen::Sound& sound : soundgen::MakeSoundSet()) {
        SCOPED_TRACE(sound.fileName);
        written.insert(sound.fileName);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole WAV files.
        EXPECT_TRUE(ReadFile(SoundFolder() / sound.fileName) == soundgen::WavBytes(sound.signal))
            << "rerun: sound_gen assets/Game/Sound";
    }
    std::set<std::string> committed;
    for (const auto& entry : std::filesystem::directory_iterator(SoundFolder()))
        committed.insert(entry.path().filename().string());
    // Comparing the name sets also catches a file left in the folder after its sound was dropped
    // from the set, which the loop above cannot see.
    EXPECT_EQ(committed, written);
}

TEST(SoundGenTest, EverySoundLoadsAsAShortQuietEnoughMonoClip) {
    for (const soundgen::Sound& sound : soundgen::MakeSoundSet()) {
        SCOPED_TRACE(sound.fileName);
        // The clip is decoded from the WAV bytes, so the limits apply after conversion to the
        // file's sample format.
        auto clip = rt::AudioClip::FromWav(soundgen::WavBytes(sound.signal), sound.fileName);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), soundgen::kSampleRate);
        EXPECT_GT(clip->length(), 0.02);
        EXPECT_LT(clip->length(), 2.0);
        float peak = 0;
        for (std::int64_t f = 0; f < clip->frames(); ++f) peak = std::max(peak, std::abs(clip->Sample(f, 0)));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 0.71f) << "headroom for several sounds at once";
        // The hum is exempt because it loops and need not fade out; its seam has a test of its
        // own.
        if (sound.fileName != "EngineHum.wav") {
            EXPECT_LT(std::abs(clip->Sample(clip->frames() - 1, 0)), 0.01f) << "a one-shot ends in silence";
        }
    }
}

TEST(SoundGenTest, TheEngineHumLoopsWithoutAJump) {
    for (const soundgen::Sound& sound : soundgen::MakeSoundSet()) {
        if (sound.fileName != "EngineHum.wav") continue;
        const soundgen::Signal& s = sound.signal;
        float largestStep = 0;
        // The sound's own steepest step is the yardstick for the seam from last sample to first.
        // For 0, 0.1, 0.2, 0.1 the largest step is 0.1 and the seam is 0.1, which passes.
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "the seam is no bigger than a step inside";
        return;
    }
    // Without this, renaming the hum would let the test pass with nothing checked.
    FAIL() << "no engine hum in the set";
}

}  // namespace
