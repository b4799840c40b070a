/*
 * Plays small hand-made clips through the mixer and checks the samples that come out. A source
 * takes a voice of the mixer it is built on, and Mix then advances the playing voices and writes
 * interleaved stereo, so out[2 * f] is the left channel of frame f. Most tests use an output rate
 * of 100 and clips of a few samples, which lets the expected values be worked out by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"

namespace {

std::shared_ptr<const rt::AudioClip> Clip(int rate, int channels, std::vector<float> samples) {
    return std::make_shared<const rt::AudioClip>("test", rate, channels, std::move(samples));
}

// Mixes `frames` stereo frames into a fresh buffer.
std::vector<float> Mix(rt::AudioMixer& mixer, int frames) {
    std::vector<float> out(2 * frames, 99.0f);  // Mix must overwrite, not add to, what is there
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixerTest, SumsVoicesWithTheirVolumesAndTheMasterVolumeAndClamps) {
    rt::AudioMixer mixer(100);
    // Sources are declared after their mixer so that they are destroyed first.
    rt::AudioSource a(mixer);
    rt::AudioSource b(mixer);
    a.SetClip(Clip(100, 1, {0.5f, 0.5f, 0.5f, 0.5f}));
    a.SetVolume(0.5f);
    // Two frames of (0.1, -0.2), then two of (0.9, 0.9). Together with a's 0.5 * 0.5 the third
    // frame would reach 1.15.
    b.SetClip(Clip(100, 2, {0.1f, -0.2f, 0.1f, -0.2f, 0.9f, 0.9f, 0.9f, 0.9f}));
    a.Play();
    b.Play();

    std::vector<float> out = Mix(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.1f);  // mono feeds both channels
    EXPECT_FLOAT_EQ(out[1], 0.25f - 0.2f);
    EXPECT_FLOAT_EQ(out[4], 1.0f);  // 0.25 + 0.9 clamped
    EXPECT_FLOAT_EQ(out[6], 1.0f);

    // The four frames above used up the clip, so this Play starts it again from the beginning.
    a.Play();
    b.Stop();
    mixer.SetMasterVolume(0.5f);
    out = Mix(mixer, 1);
    // Clip 0.5, source volume 0.5 and master volume 0.5 multiply to 0.125.
    EXPECT_FLOAT_EQ(out[0], 0.125f);
    mixer.SetMasterVolume(0);
    out = Mix(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(AudioMixerTest, AOneShotEndsAtItsLastFrameAndALoopWrapsAround) {
    rt::AudioMixer mixer(100);
    rt::AudioSource once(mixer);
    rt::AudioSource looped(mixer);
    once.SetClip(Clip(100, 1, {0.1f, 0.2f, 0.3f}));
    looped.SetClip(Clip(100, 1, {0.01f, 0.02f}));
    looped.SetLoop(true);
    once.Play();
    looped.Play();

    // The two-sample loop stops halfway through its second round here (0.01, 0.02, 0.01), so the
    // next buffer must begin with 0.02.
    std::vector<float> out = Mix(mixer, 3);
    EXPECT_FALSE(once.isPlaying()) << "ended with its last frame";
    EXPECT_TRUE(looped.isPlaying());
    out = Mix(mixer, 3);
    const float expected[] = {0.02f, 0.01f, 0.02f};  // the loop alone, carrying on where it was
    for (int f = 0; f < 3; ++f) EXPECT_FLOAT_EQ(out[2 * f], expected[f]) << "frame " << f;
    EXPECT_TRUE(looped.isPlaying());
}

TEST(AudioMixerTest, ResamplesToTheOutputRateAndPitchByInterpolating) {
    struct Case {
        const char* name;
        int clipRate;
        float pitch;
        std::vector<float> expected;  // left channel of the first frames
        int framesUntilEnd;  // output frames the whole clip takes
    };
    // Each output frame moves clipRate / 100 * pitch samples through the five-sample clip. At rate
    // 50 and pitch 0.5 that is 0.25, so the clip lasts 5 / 0.25 = 20 frames; at pitch 2 it reads
    // positions 0, 2 and 4 and ends after 3.
    const Case cases[] = {
        {"half the output rate plays each sample twice as long", 50, 1.0f, {0, 0.5f, 1, 0.5f, 0, -0.5f}, 10},
        {"the output rate plays sample for sample", 100, 1.0f, {0, 1, 0, -1}, 5},
        {"pitch 2 skips every other sample", 100, 2.0f, {0, 0}, 3},
        {"pitch 0.5 at half rate is four output frames a sample", 50, 0.5f, {0, 0.25f, 0.5f, 0.75f, 1}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::AudioMixer mixer(100);
        rt::AudioSource source(mixer);
        source.SetClip(Clip(c.clipRate, 1, {0, 1, 0, -1, 0}));
        source.SetPitch(c.pitch);
        source.Play();
        std::vector<float> out = Mix(mixer, static_cast<int>(c.expected.size()));
        for (size_t f = 0; f < c.expected.size(); ++f) EXPECT_NEAR(out[2 * f], c.expected[f], 1e-6f) << "frame " << f;
        // With a null buffer the mixer only advances its voices. This skips to one frame before
        // the end: 10 - 6 - 1 = 3 frames in the first case, none in the second.
        mixer.Mix(nullptr, c.framesUntilEnd - static_cast<int>(c.expected.size()) - 1);
        EXPECT_TRUE(source.isPlaying()) << "one frame before the end";
        mixer.Mix(nullptr, 1);
        EXPECT_FALSE(source.isPlaying());
    }
}

TEST(AudioMixerTest, AVolumeChangeWhilePlayingRampsInsteadOfJumping) {
    rt::AudioMixer mixer(44100);
    rt::AudioSource source(mixer);
    // Four ramps long, so the clip cannot run out during the fade and pass for silence.
    source.SetClip(Clip(44100, 1, std::vector<float>(4 * rt::AudioMixer::kRampFrames, 1.0f)));
    source.SetVolume(1);
    source.Play();
    // One frame at full volume first, so that the change below meets a voice that is already
    // sounding.
    Mix(mixer, 1);
    source.SetVolume(0);
    std::vector<float> out = Mix(mixer, rt::AudioMixer::kRampFrames + 1);
    EXPECT_GT(out[0], 0.99f) << "the first frame after the change is still almost at the old volume";
    // Every frame must be quieter than the one before, down to zero at index kRampFrames - 1. One
    // frame more shows that it stays there.
    for (int f = 1; f < rt::AudioMixer::kRampFrames; ++f) ASSERT_LT(out[2 * f], out[2 * (f - 1)]) << f;
    EXPECT_FLOAT_EQ(out[2 * (rt::AudioMixer::kRampFrames - 1)], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * rt::AudioMixer::kRampFrames], 0.0f);
}

TEST(AudioMixerTest, SourcesBeyondThePoolStaySilentAndFreedVoicesAreReused) {
    rt::AudioMixer mixer(100);
    std::vector<std::unique_ptr<rt::AudioSource>> sources;
    // Takes every voice of the pool, so the source built next gets none; its calls must still be
    // harmless.
    for (int i = 0; i < rt::AudioMixer::kVoiceCount; ++i) sources.push_back(std::make_unique<rt::AudioSource>(mixer));
    rt::AudioSource extra(mixer);
    extra.SetClip(Clip(100, 1, {1, 1}));
    extra.Play();
    EXPECT_FALSE(extra.isPlaying());
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.0f);

    sources[3]->SetClip(Clip(100, 1, {1, 1}));
    sources[3]->Play();
    // Destroyed while playing: the voice has to fall silent and drop its clip before another
    // source takes it over.
    sources[3].reset();
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.0f) << "a freed voice stops";
    rt::AudioSource reused(mixer);
    EXPECT_FALSE(reused.isPlaying()) << "and comes back reset";
    reused.SetClip(Clip(100, 1, {0.5f}));
    reused.Play();
    // The old clip held 1, so 0.5 proves that the new clip is the one heard.
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.5f);
}

}  // namespace
