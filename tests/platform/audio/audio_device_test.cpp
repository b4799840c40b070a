/*
 * Checks the audio output used when no window is open. Opening one without SDL video must give a
 * silent output and leave SDL audio unstarted. That output still has to advance its mixer as time
 * is pumped in, so game code waiting for a sound to end does not hang.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/sdl/audio_device.h"

namespace {

TEST(AudioDeviceTest, AHeadlessRunGetsTheSilentNullOutput) {
    // A precondition: with video already started, the choice of output below would be tested under
    // different circumstances.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the tests run without a window";
    std::unique_ptr<rt::AudioOutput> output = rt::OpenAudioOutput();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->IsSilent());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no audio subsystem is started for nothing";
}

TEST(AudioDeviceTest, TheNullOutputEndsOneShotsAfterTheirLengthAndKeepsLoopsGoing) {
    rt::NullAudioOutput output;
    rt::AudioSource once(output.mixer());
    rt::AudioSource looped(output.mixer());
    // Half a second at half the output rate.
    auto clip = std::make_shared<const rt::AudioClip>("half", rt::NullAudioOutput::kSampleRate / 2, 1,
                                                      std::vector<float>(rt::NullAudioOutput::kSampleRate / 4, 0.5f));
    once.SetClip(clip);
    looped.SetClip(clip);
    looped.SetLoop(true);
    once.Play();
    looped.Play();
    for (int frame = 0; frame < 29; ++frame) output.Pump(1.0 / 60);
    EXPECT_TRUE(once.isPlaying()) << "29/60 s of 0.5 s";
    output.Pump(1.0 / 60);
    // Thirty frames make 0.5 s on paper; the 31st gives room for rounding in the summed 1/60
    // steps.
    output.Pump(1.0 / 60);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
}

}  // namespace
