/*
 * Checks how a sound entity drives its audio source: it copies a sound definition onto the source,
 * starts and stops it with or without fades, and lets a volume override take the definition's
 * place. Fades are tweens that advance with the world's frames, while the clip advances when the
 * output is pumped, so the tests move both together. The fixture owns output, source and clip, and
 * the entity works on the source through a raw pointer.
 */
#include "sound/game_audio_source_entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/tweening.h"
#include "support/test_world.h"

namespace {

// A source on the null output, playing a long looped clip so only Stop ends it.
class GameAudioSourceEntityTest : public test::TestWorld {
protected:
    // Builds a looped definition with index 7; the fade times are in seconds, and 0 means no fade.
    Game::SoundProperty Property(float volume, float fadeIn, float fadeOut) {
        Game::SoundProperty p;
        p.index = 7;
        p.clip.loaded = clip;
        p.volume = volume;
        p.fadeInTime = fadeIn;
        p.fadeOutTime = fadeOut;
        p.isLoop = true;
        return p;
    }

    // Steps `seconds` of frames, pumping the output as the sound system does.
    void Play(double seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a quotient that lands just under a
        // whole number does not lose a frame.
        for (int i = 0; i < static_cast<int>(seconds / kFrameDelta + 0.5); ++i) {
            Step();
            output.Pump(kFrameDelta);
        }
    }

    // Declaration order matters: members are destroyed in reverse, so the entity goes before the
    // source it points to, and the source before the output whose mixer it uses.
    rt::NullAudioOutput output;
    std::unique_ptr<rt::AudioSource> source = std::make_unique<rt::AudioSource>(output.mixer());
    std::shared_ptr<const rt::AudioClip> clip =
        std::make_shared<const rt::AudioClip>("hum", 22050, 1, std::vector<float>(22050, 0.5f));
    Game::GameAudioSourceEntity entity{source.get()};
};

TEST_F(GameAudioSourceEntityTest, TheDefinitionGoesToTheSource) {
    entity.SetSoundProperty(Property(0.6f, 0, 0));
    EXPECT_EQ(entity.Clip(), clip.get());
    EXPECT_FLOAT_EQ(source->volume(), 0.6f);
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(entity.SoundProperty().Index(), 7);
    EXPECT_FALSE(entity.IsPlaying());
}

TEST_F(GameAudioSourceEntityTest, PlayFadesInFromSilenceToTheVolume) {
    entity.SetSoundProperty(Property(0.8f, 0.5f, 0));
    entity.Play();
    EXPECT_TRUE(entity.IsPlaying());
    // Play itself must drop the volume to 0, before any frame has run, or the sound would start
    // with a loud moment.
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    Play(0.25);
    EXPECT_GT(source->volume(), 0.0f);
    EXPECT_LT(source->volume(), 0.8f);
    Play(0.25);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    EXPECT_TRUE(entity.IsPlaying());
}

TEST_F(GameAudioSourceEntityTest, WithoutFadesPlayAndStopAreImmediate) {
    entity.SetSoundProperty(Property(0.8f, 0, 0));
    // A volume that differs from the definition's, so the check shows that Play writes 0.8 back.
    source->SetVolume(0.1f);
    entity.Play();
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    entity.Stop();
    EXPECT_FALSE(entity.IsPlaying());
}

TEST_F(GameAudioSourceEntityTest, StopDuringAFadeInFadesOutFromTheCurrentVolumeThenStops) {
    entity.SetSoundProperty(Property(0.8f, 1.0f, 0.5f));
    entity.Play();
    Play(0.5);
    float reached = source->volume();
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 0.8f);

    // The fade-out lasts 0.5 s and starts from the volume reached. The source still plays after
    // 0.1 s and is stopped after 0.55 s in all.
    entity.Stop();
    Play(0.1);
    EXPECT_LT(source->volume(), reached) << "the fade-in no longer pulls the volume up";
    EXPECT_TRUE(entity.IsPlaying());
    Play(0.45);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    EXPECT_FALSE(entity.IsPlaying());
}

TEST_F(GameAudioSourceEntityTest, PlayDuringAFadeOutCancelsItsStop) {
    entity.SetSoundProperty(Property(0.8f, 0, 0.5f));
    entity.Play();
    entity.Stop();
    Play(0.2);
    entity.Play();
    // The cancelled fade-out had 0.3 s left, so a stop that survived would have come within this
    // second.
    Play(1.0);
    EXPECT_TRUE(entity.IsPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
}

TEST_F(GameAudioSourceEntityTest, StopOnASourceThatIsNotPlayingLeavesItAlone) {
    entity.SetSoundProperty(Property(0.8f, 0, 0.5f));
    entity.Stop();
    // No tween may be started for a silent source.
    EXPECT_EQ(rt::TweenManager::Require().ActiveCount(), 0u);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
}

TEST_F(GameAudioSourceEntityTest, AnOverrideReplacesTheVolumeUntilRemoved) {
    entity.SetSoundProperty(Property(0.8f, 0, 0));
    entity.OverrideVolume(0.3f);
    EXPECT_FLOAT_EQ(entity.Volume(), 0.3f);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    // Starting the sound must keep the override and not go back to the definition's 0.8.
    entity.Play();
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    entity.OverrideVolume(std::nullopt);
    EXPECT_FLOAT_EQ(entity.Volume(), 0.8f);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
}

TEST_F(GameAudioSourceEntityTest, DestroyingTheSourceEndsItsFades) {
    entity.SetSoundProperty(Property(0.8f, 1.0f, 0));
    entity.Play();
    // Destroyed in the middle of a one-second fade-in. The entity still holds the old pointer, so
    // it must not be called after this.
    source.reset();
    EXPECT_EQ(rt::TweenManager::Require().ActiveCount(), 0u);
    Play(1.1);  // a fade left running would write to the freed source (caught by the sanitizer build)
}

}  // namespace
