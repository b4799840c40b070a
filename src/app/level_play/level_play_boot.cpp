/*
 * Sets up the shared state a level runs on: component and setting types and layer rules first,
 * then entity groups, then the systems, each created only when its Get() returns null. The save
 * system is looked up but not created here, so it has to exist before the call for race reports to
 * be set up.
 */
#include "app/level_play/level_play_boot.h"

#include "app/app_setup.h"
#include "core/coroutine_system.h"
#include "core/framework.h"
#include "core/system_base.h"
#include "data/save/game_data_system.h"
#include "entity/custom_entity_component.h"
#include "entity/entity_system.h"
#include "platform/audio/sdl/audio_device.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_queries.h"
#include "procedure/scene_system.h"
#include "quality/quality_system.h"
#include "services/report_event_system.h"
#include "sound/sound_system.h"
#include "vehicle/wheel_suspension_setting.h"

namespace Game::App {

void ApplyGameLayerCollisions() {
    using namespace rt::Layers;
    for (int layer = 0; layer < rt::kLayerCount; ++layer) {
        // True switches a pair off: Bus with Car passes false and stays on, Bus with Bus passes
        // true. The Car line below gives the same answer for the shared pair, so their order
        // doesn't matter.
        rt::Physics::IgnoreLayerCollision(Bus, layer, layer != Car);
        rt::Physics::IgnoreLayerCollision(Car, layer, layer != Bus);
    }
}

void BootLevelPlay() {
    RegisterAllComponentTypes();
    WheelSuspensionSetting::RegisterSettingType();
    ApplyGameLayerCollisions();
    CustomEntityComponent* entities = Framework::EntityComponent();
    for (const char* group : {"Bus", "Camera", "Npc", "Car"}) {
        if (!entities->HasEntityGroup(group)) entities->AddEntityGroup(group, 10, 5, 60, 0);
    }
    // Routines of the forms' effects (the coin burst) run on it.
    if (CoroutineSystem::Get() == nullptr) SystemBase::Create<CoroutineSystem>();
    if (EntitySystem::Get() == nullptr) SystemBase::Create<EntitySystem>();
    if (SceneSystem::Get() == nullptr) SystemBase::Create<SceneSystem>();
    if (QualitySystem::Get() == nullptr) SystemBase::Create<QualitySystem>();
    // The race's tap and hold reports need the player's record; a run without a save reports nothing.
    if (ReportEventSystem::Get() == nullptr && GameDataSystem::Get() != nullptr)
        SystemBase::Create<ReportEventSystem>();
    // The audio output is opened inside the check, so a repeated call doesn't open a second one.
    if (SoundSystem::Get() == nullptr) SystemBase::Create<SoundSystem>(rt::OpenAudioOutput());
}

}  // namespace Game::App
