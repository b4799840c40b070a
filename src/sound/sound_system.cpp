/*
 * Turns game events and the state of the level's bus into sounds. OnEnable subscribes the handlers
 * and starts the asynchronous load, which ends in UseSoundSet building the voices; until then Find
 * returns null and reactions do nothing. Each frame OnUpdate sets the master volume, passes a
 * fresh BusState to FollowBus and pumps the output. lastBus keeps the state from the latest
 * update, used both to spot changes and to decide whether a lifted finger hisses.
 */
#include "sound/sound_system.h"

#include <algorithm>
#include <utility>

#include "bus/bus_go_to_end_point.h"
#include "bus/bus_speed_meter.h"
#include "bus/player_bus_entity.h"
#include "core/events/on_coin_count_changed_event_args.h"
#include "core/events/on_form_opened_event_args.h"
#include "core/events/on_player_reach_finish_line_event_args.h"
#include "core/events/on_player_touch_up_event_args.h"
#include "core/framework.h"
#include "data/resource_utility.h"
#include "data/save/game_data_system.h"
#include "level/level_bus_system.h"
#include "platform/engine/game_object.h"
#include "platform/framework/event_manager.h"
#include "ui/game_ui_form_logic.h"

namespace Game {

namespace {

// Loads the set, then each definition's clip, and hands them to the system unless it has gone meanwhile.
rt::Task<void> LoadSoundSet(std::weak_ptr<int> alive, SoundSystem* system) {
    SoundResourceSet* loaded = co_await ResourceUtility::LoadAssetAsync<SoundResourceSet>(SoundSystem::kSoundSetPath);
    if (loaded == nullptr) co_return;
    // The copy is made while the set's index map is still empty. Copied map pointers would refer
    // to the original's list, so OnEnable runs later, on the copy, in UseSoundSet.
    auto set = std::make_unique<SoundResourceSet>(*loaded);  // the asset stays the resource manager's
    ResourceUtility::UnLoadAsset(loaded);
    for (std::optional<SoundProperty>& property : set->SoundProperties()) {
        if (!property || property->clip.path.empty()) continue;
        auto* clip = co_await ResourceUtility::LoadAssetAsync<rt::AudioClipAsset>(property->clip.path);
        if (clip != nullptr) property->clip.loaded = clip->clip();
        ResourceUtility::UnLoadAsset(clip);
    }
    // The raw system pointer may dangle after a co_await, so it is used only behind this check.
    // OnDisable resets alive, hence a set that finishes loading after that is dropped.
    if (!alive.expired()) system->UseSoundSet(std::move(set));
}

}  // namespace

// Inside the initialiser, output names the parameter, not the member. A null argument is replaced
// by a NullAudioOutput, so the other methods use the output without checking it.
SoundSystem::SoundSystem(CreateKey key, std::unique_ptr<rt::AudioOutput> output)
    : GameSystem(key), output(output ? std::move(output) : std::make_unique<rt::NullAudioOutput>()) {}

SoundSystem::~SoundSystem() = default;

void SoundSystem::OnEnable() {
    GameSystem::OnEnable();
    SoundResourceSet::RegisterSettingType();
    if (rt::EventManager* events = Framework::EventComponent()) {
        events->Subscribe(OnPlayerTouchUpEventArgs::UniqueId(), rt::EventHandler::Bind(this, &SoundSystem::OnTouchUp));
        events->Subscribe(OnPlayerReachFinishLineEventArgs::UniqueId(),
                          rt::EventHandler::Bind(this, &SoundSystem::OnFinishLine));
        events->Subscribe(OnCoinCountChangedEventArgs::UniqueId(),
                          rt::EventHandler::Bind(this, &SoundSystem::OnCoinCountChanged));
        events->Subscribe(OnFormOpenedEventArgs::UniqueId(), rt::EventHandler::Bind(this, &SoundSystem::HookButtons));
    }
    if (Framework::ResourceComponent() != nullptr) LoadSoundSet(alive, this).Forget();
}

void SoundSystem::OnDisable() {
    GameSystem::OnDisable();
    if (rt::EventManager* events = Framework::EventComponent()) {
        // Mirrors the subscriptions in OnEnable; a handler added there needs its counterpart here,
        // or the event manager would keep one bound to this object.
        events->Unsubscribe(OnPlayerTouchUpEventArgs::UniqueId(), rt::EventHandler::Bind(this, &SoundSystem::OnTouchUp));
        events->Unsubscribe(OnPlayerReachFinishLineEventArgs::UniqueId(),
                            rt::EventHandler::Bind(this, &SoundSystem::OnFinishLine));
        events->Unsubscribe(OnCoinCountChangedEventArgs::UniqueId(),
                            rt::EventHandler::Bind(this, &SoundSystem::OnCoinCountChanged));
        events->Unsubscribe(OnFormOpenedEventArgs::UniqueId(), rt::EventHandler::Bind(this, &SoundSystem::HookButtons));
    }
    alive.reset();
    voices.clear();
}

void SoundSystem::OnUpdate(float /*elapseSeconds*/, float realElapseSeconds) {
    const GameDataSystem* data = GameDataSystem::Get();
    // Set every frame, so a changed mute flag takes effect on the next update without an event.
    // Only the master volume changes: the sources keep playing. Without a save the volume is 1.
    output->mixer().SetMasterVolume(data != nullptr && data->IsMute() ? 0.0f : 1.0f);
    FollowBus(ReadBus());
    output->Pump(realElapseSeconds);
}

SoundSystem::BusState SoundSystem::ReadBus() {
    BusState state;
    LevelBusSystem* level = LevelBusSystem::Get();
    PlayerBusEntity* bus = level != nullptr ? level->PlayerBusEntity() : nullptr;
    auto* meter = bus != nullptr ? bus->GetComponent<BusSpeedMeter>(BusSpeedMeter::UniqueId()) : nullptr;
    // No level system, no bus and no meter all give the default state, which FollowBus takes as
    // the bus being gone.
    if (meter == nullptr) return state;
    state.shown = true;
    state.speed = meter->Speed();
    state.passengerAboard = bus->ContainComponent(BusGoToEndPoint::UniqueId());
    return state;
}

void SoundSystem::FollowBus(const BusState& bus) {
    if (GameAudioSourceEntity* hum = Find(GameSound::EngineHum)) {
        if (bus.shown) {
            // At 7 m/s t is 0.5, giving a volume factor of 0.675 and a pitch of 1.15. A standing
            // bus still hums at 0.35 and 0.8; from 14 m/s on the values stay at 1 and 1.5.
            float t = std::clamp(bus.speed / kFullHumSpeed, 0.0f, 1.0f);
            if (!hum->IsPlaying()) hum->Play();
            // Scales the definition's volume, not Volume(), which would return the previous
            // frame's override and shrink the hum further with each frame.
            hum->OverrideVolume(hum->SoundProperty().volume * (0.35f + 0.65f * t));
            hum->AudioSource()->SetPitch(0.8f + 0.7f * t);
        } else if (lastBus.shown) {
            // Called only on the frame the bus disappears. Repeated calls would restart the
            // fade-out from the current volume each time, as the source still counts as playing
            // while it fades.
            hum->Stop();
        }
    }
    // Chimes on the change from not aboard to aboard, so lastBus may be replaced only after this
    // test.
    if (bus.shown && bus.passengerAboard && !lastBus.passengerAboard) Play(GameSound::DoorChime);
    lastBus = bus;
}

void SoundSystem::OnRaceOver(bool won) {
    Play(won ? GameSound::WinJingle : GameSound::CrashThud);
}

void SoundSystem::OnFingerLifted() {
    // Uses the speed from the latest update, as the event brings none. The limit is inclusive: 2.0
    // m/s hisses, 1.9 does not.
    if (lastBus.shown && lastBus.speed >= kBrakeHissMinSpeed) Play(GameSound::BrakeHiss);
}

void SoundSystem::OnCoinsChanged() {
    Play(GameSound::CoinTick);
}

void SoundSystem::OnButtonClicked() {
    Play(GameSound::Click);
}

void SoundSystem::UseSoundSet(std::unique_ptr<SoundResourceSet> set) {
    // Find returns the first match, so voices left from an earlier set would hide the new ones
    // with the same index.
    voices.clear();
    soundSet = std::move(set);
    soundSet->OnEnable();
    for (const std::optional<SoundProperty>& property : soundSet->SoundProperties()) {
        // Entries behind an absent one are not indexed: with 1, absent, 3 in the list, only 1 gets
        // a voice.
        if (!property || soundSet->GetAudio(property->index) != &*property) continue;  // not indexed
        Voice voice;
        voice.source = std::make_unique<rt::AudioSource>(output->mixer());
        // The entity keeps a raw pointer to the source. The source lives on the heap, so moving
        // the Voice into the vector leaves that pointer valid.
        voice.entity = std::make_unique<GameAudioSourceEntity>(voice.source.get());
        voice.entity->SetSoundProperty(*property);
        voices.push_back(std::move(voice));
    }
}

const GameAudioSourceEntity* SoundSystem::Sound(GameSound sound) const {
    // Find modifies nothing; the cast lets both lookups share one loop.
    return const_cast<SoundSystem*>(this)->Find(sound);
}

GameAudioSourceEntity* SoundSystem::Find(GameSound sound) {
    for (Voice& voice : voices) {
        if (voice.entity->SoundProperty().index == static_cast<std::int32_t>(sound)) return voice.entity.get();
    }
    return nullptr;
}

void SoundSystem::Play(GameSound sound) {
    if (GameAudioSourceEntity* entity = Find(sound)) entity->Play();
}

void SoundSystem::HookButtons(void* /*sender*/, rt::GameEventArgs& e) {
    GameUIFormLogic* form = static_cast<OnFormOpenedEventArgs&>(e).OpenedForm();
    if (form == nullptr) return;
    // Drops references to destroyed buttons, so the list does not grow with every form that comes
    // and goes.
    std::erase_if(hookedButtons, [](const rt::WeakRef<rt::Button>& b) { return !b; });
    std::vector<rt::Button*> buttons;
    form->gameObject()->GetComponentsInChildren(buttons, true);
    for (rt::Button* button : buttons) {
        if (std::find(hookedButtons.begin(), hookedButtons.end(), rt::WeakRef<rt::Button>(button)) !=
            hookedButtons.end())
            continue;
        hookedButtons.emplace_back(button);
        // Captures nothing and looks the system up at click time, so a button that outlives the
        // system finds null and stays silent.
        button->onClick().AddListener([] {
            if (SoundSystem* sounds = SoundSystem::Get()) sounds->OnButtonClicked();
        });
    }
}

void SoundSystem::OnTouchUp(void* /*sender*/, rt::GameEventArgs& /*e*/) {
    OnFingerLifted();
}

void SoundSystem::OnFinishLine(void* /*sender*/, rt::GameEventArgs& /*e*/) {
    LevelBusSystem* level = LevelBusSystem::Get();
    // The outcome is read from the level, not from the event, so WinOrLose must be set before the
    // event is handled.
    OnRaceOver(level != nullptr && level->WinOrLose);
}

void SoundSystem::OnCoinCountChanged(void* /*sender*/, rt::GameEventArgs& /*e*/) {
    OnCoinsChanged();
}

}  // namespace Game
