/*
 * Checks which sounds the game's moments start and how the engine hum, door chime and mute flag
 * follow the state they are given. The fixture supplies a set of seven short test sounds on a null
 * output, and the tests call the system's handlers or FollowBus, then ask which sounds are
 * playing. Stepping a frame also runs the system's own update, which finds no bus here and so ends
 * the hum. Tests that need the bus to stay present therefore avoid frames between their calls.
 */
#include "sound/sound_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/core_world.h"
#include "data/save/game_data_system.h"
#include "platform/app_facts/application.h"
#include "support/temp_folder.h"

namespace Game {
namespace {

// A registry with the sound system on the null output, given a set of all seven sounds (one-shots of
// 0.2 s, the hum looped with a 0.3 s fade-out).
class SoundSystemTest : public test::CoreWorld {
protected:
    void SetUp() override {
        CoreWorld::SetUp();
        AddRegistry();
        // The output is passed in, so no audio device is needed.
        sounds = SystemBase::Create<SoundSystem>(std::make_unique<rt::NullAudioOutput>());
        auto set = std::make_unique<SoundResourceSet>();
        // 4410 samples at 22050 per second last 0.2 s. All seven sounds share this one clip.
        auto clip = std::make_shared<const rt::AudioClip>("clip", 22050, 1, std::vector<float>(4410, 0.5f));
        // The indices must match the GameSound values, because sounds are looked up by casting the
        // enum to its number.
        for (int index = 1; index <= 7; ++index) {
            SoundProperty property;
            property.index = index;
            property.clip.loaded = clip;
            property.volume = 0.8f;
            property.isLoop = index == static_cast<int>(GameSound::EngineHum);
            if (property.isLoop) property.fadeOutTime = 0.3f;
            set->SoundProperties().push_back(property);
        }
        sounds->UseSoundSet(std::move(set));
    }

    // The sounds playing now, by index.
    std::vector<int> Playing() const {
        // Goes through the indices in rising order, so expected lists must be sorted the same way.
        std::vector<int> playing;
        for (int index = 1; index <= 7; ++index) {
            if (sounds->Sound(static_cast<GameSound>(index))->IsPlaying()) playing.push_back(index);
        }
        return playing;
    }
    static std::vector<int> Only(GameSound sound) { return {static_cast<int>(sound)}; }

    SoundSystem* sounds = nullptr;
};

constexpr int kHum = static_cast<int>(GameSound::EngineHum);

// Plain function pointers are enough for the actions, as the lambdas capture nothing. The last row
// expects silence: with no bus there is no speed to brake from.
TEST_F(SoundSystemTest, EachGameMomentStartsItsOwnSound) {
    struct Case {
        const char* name;
        void (*act)(SoundSystem&);
        std::vector<int> playing;
    };
    const Case cases[] = {
        {"a win", [](SoundSystem& s) { s.OnRaceOver(true); }, Only(GameSound::WinJingle)},
        {"a crash", [](SoundSystem& s) { s.OnRaceOver(false); }, Only(GameSound::CrashThud)},
        {"coins", [](SoundSystem& s) { s.OnCoinsChanged(); }, Only(GameSound::CoinTick)},
        {"a click", [](SoundSystem& s) { s.OnButtonClicked(); }, Only(GameSound::Click)},
        {"lifting without a bus", [](SoundSystem& s) { s.OnFingerLifted(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(*sounds);
        EXPECT_EQ(Playing(), c.playing);
        Step(15);  // 0.25 s: the one-shots are over
        // All cases share one system and compare the full list of playing sounds, so each has to
        // end in silence before the next starts.
        EXPECT_EQ(Playing(), std::vector<int>{});
    }
}

TEST_F(SoundSystemTest, TheHumFollowsTheBusAndFadesWhenItGoes) {
    // A shown bus hums even when standing still; its pitch and volume here are the baseline for
    // the comparisons below.
    sounds->FollowBus({.shown = true, .speed = 0});
    EXPECT_EQ(Playing(), std::vector<int>{kHum});
    const rt::AudioSource* hum = sounds->Sound(GameSound::EngineHum)->AudioSource();
    float idlePitch = hum->pitch();
    float idleVolume = hum->volume();
    sounds->FollowBus({.shown = true, .speed = SoundSystem::kFullHumSpeed});
    EXPECT_GT(hum->pitch(), idlePitch);
    EXPECT_GT(hum->volume(), idleVolume);
    EXPECT_LE(hum->volume(), 0.8f) << "never above the definition's volume";
    // At three times the full-hum speed the volume must stay at the definition's 0.8 and not scale
    // on.
    sounds->FollowBus({.shown = true, .speed = 3 * SoundSystem::kFullHumSpeed});
    EXPECT_FLOAT_EQ(hum->volume(), 0.8f);

    // A default state is a bus that is not shown, which starts the hum's 0.3 s fade-out.
    sounds->FollowBus({});
    Step(6);  // 0.1 s into the fade-out (OnUpdate follows no bus here either)
    EXPECT_EQ(Playing(), std::vector<int>{kHum});
    // 6 + 15 frames make 0.35 s, just past the end of the fade.
    Step(15);
    EXPECT_EQ(Playing(), std::vector<int>{});
}

TEST_F(SoundSystemTest, BrakeHissesOnlyWhenLiftingAtSpeed) {
    // Half the threshold speed: lifting the finger adds nothing to the hum.
    sounds->FollowBus({.shown = true, .speed = SoundSystem::kBrakeHissMinSpeed * 0.5f});
    sounds->OnFingerLifted();
    EXPECT_EQ(Playing(), std::vector<int>{kHum});
    sounds->FollowBus({.shown = true, .speed = SoundSystem::kBrakeHissMinSpeed + 1});
    sounds->OnFingerLifted();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Playing(), (std::vector<int>{kHum, static_cast<int>(GameSound::BrakeHiss)}));
}

TEST_F(SoundSystemTest, TheDoorChimesOnceAsEachPassengerComesAboard) {
    const GameAudioSourceEntity* chime = sounds->Sound(GameSound::DoorChime);
    sounds->FollowBus({.shown = true});
    EXPECT_FALSE(chime->IsPlaying());
    sounds->FollowBus({.shown = true, .passengerAboard = true});
    EXPECT_TRUE(chime->IsPlaying());
    // 0.25 s of output outlasts the 0.2 s chime, so if it plays after the next call, it was
    // started again.
    sounds->Output().Pump(0.25);  // no frame: a frame's OnUpdate would follow the absent bus
    sounds->FollowBus({.shown = true, .passengerAboard = true});
    EXPECT_FALSE(chime->IsPlaying()) << "riding along is no new boarding";
    // The passenger has to be seen gone once before the next boarding counts as new.
    sounds->FollowBus({.shown = true});
    sounds->FollowBus({.shown = true, .passengerAboard = true});
    EXPECT_TRUE(chime->IsPlaying()) << "the next passenger";
}

TEST_F(SoundSystemTest, TheSavedMuteFlagSilencesTheMixWhileSet) {
    test::TempFolder data;
    rt::Application::SetPersistentDataPath(data.path());
    // Created after the data path is set, so the save is looked for in the temporary folder.
    GameDataSystem* save = SystemBase::Create<GameDataSystem>();
    Step();
    EXPECT_FLOAT_EQ(sounds->Output().mixer().MasterVolume(), 1.0f);
    save->SetIsMute(true);
    // The flag reaches the mixer during a frame, so each change needs a step before the master
    // volume is read.
    Step();
    EXPECT_FLOAT_EQ(sounds->Output().mixer().MasterVolume(), 0.0f);
    sounds->OnRaceOver(true);
    EXPECT_TRUE(sounds->Sound(GameSound::WinJingle)->IsPlaying()) << "sounds run on, unheard";
    save->SetIsMute(false);
    Step();
    EXPECT_FLOAT_EQ(sounds->Output().mixer().MasterVolume(), 1.0f);
}

}  // namespace
}  // namespace Game
