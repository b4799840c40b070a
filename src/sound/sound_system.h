#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/game_system.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "sound/game_audio_source_entity.h"
#include "sound/sound_resource_set.h"

namespace rt {
class GameEventArgs;
}

namespace Game {

// The indices of the game's sounds in "Setting/SoundResourceSet.asset".
enum class GameSound : std::int32_t {
    EngineHum = 1,  // looped while the bus is out, pitch and volume following its speed
    BrakeHiss = 2,  // the finger lifts while the bus moves
    DoorChime = 3,  // a passenger has boarded
    CoinTick = 4,   // the coin total changes (the settlement's coins land)
    Click = 5,      // a button of a form is clicked
    WinJingle = 6,  // the last stop is served
    CrashThud = 7,  // the bus hits a traffic car
};

// Plays the sound set: it only listens (game events, the bus's components, the forms' buttons) and
// changes nothing it looks at, so a run plays exactly the same with or without it. Owns the audio output
// and one source per sound. The saved IsMute (GameDataSystem) silences everything while it is set.
//
// Each frame (OnUpdate): applies the mute flag, follows the level's bus (hum, boarding chime) and pumps
// the output (the null output's voices move on with the real frame time). The set and its clips load
// asynchronously after OnEnable; until they are in, reactions play nothing.
class SoundSystem : public GameSystem<SoundSystem> {
public:
    static constexpr const char* kSoundSetPath = "Setting/SoundResourceSet.asset";
    // Speed at which the hum reaches its top pitch and volume (m/s).
    static constexpr float kFullHumSpeed = 14.0f;
    // Slowest speed at which lifting the finger hisses (m/s).
    static constexpr float kBrakeHissMinSpeed = 2.0f;

    SoundSystem(CreateKey key, std::unique_ptr<rt::AudioOutput> output);
    ~SoundSystem() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // What the sounds follow of the level's bus, read once a frame.
    struct BusState {
        bool shown = false;            // a bus with its speed meter is out
        float speed = 0;               // m/s
        bool passengerAboard = false;  // the bus is taking a passenger to the drop-off
    };
    // Starts, steers or stops the hum and chimes when a passenger has just come aboard.
    void FollowBus(const BusState& bus);
    // The race is over: a win plays the jingle, a crash the thud.
    void OnRaceOver(bool won);
    void OnFingerLifted();
    void OnCoinsChanged();
    void OnButtonClicked();

    // Takes a loaded set (its clips filled in) and makes a source for each definition; OnEnable's load
    // ends here too.
    void UseSoundSet(std::unique_ptr<SoundResourceSet> set);

    // The source of a sound, or null before the set is in or when the set lacks it (tests, debugging).
    const GameAudioSourceEntity* Sound(GameSound sound) const;
    rt::AudioOutput& Output() { return *output; }

private:
    struct Voice {
        std::unique_ptr<rt::AudioSource> source;
        std::unique_ptr<GameAudioSourceEntity> entity;
    };

    void Play(GameSound sound);
    GameAudioSourceEntity* Find(GameSound sound);
    void HookButtons(void* sender, rt::GameEventArgs& e);
    void OnTouchUp(void* sender, rt::GameEventArgs& e);
    void OnFinishLine(void* sender, rt::GameEventArgs& e);
    void OnCoinCountChanged(void* sender, rt::GameEventArgs& e);
    static BusState ReadBus();

    std::unique_ptr<rt::AudioOutput> output;
    std::unique_ptr<SoundResourceSet> soundSet;
    std::vector<Voice> voices;  // declared after the output, so they go first
    // Buttons given the click listener (each once, however often its form reopens).
    std::vector<rt::WeakRef<rt::Button>> hookedButtons;
    BusState lastBus;
    // Expires with the system, so a load still under way does not deliver to a removed system.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace Game
