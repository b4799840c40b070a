/*
 * Points the level rig's virtual cameras at the player's bus and lets go of it again. SetTarget
 * stores the bus and passes on its transform; ClearCamera frees the follow camera and, for one
 * ending only, hands the view to the up camera.
 */
#include "camera/level_camera_entity.h"

#include "bus/player_bus_entity.h"
#include "data/save/game_data_system.h"
#include "level/level_bus_system.h"
#include "platform/engine/game_object.h"

namespace Game {

namespace {

void SetObjectActive(rt::Component* component, bool active) {
    if (component != nullptr) component->gameObject()->SetActive(active);
}

}  // namespace

rt::Transform* LevelCameraEntity::Target() const {
    const Game::PlayerBusEntity* bus = targetBus.Get();
    return bus != nullptr ? bus->CachedTransform() : nullptr;
}

void LevelCameraEntity::OnShow(void* userData) {
    GameEntityLogic::OnShow(userData);
    SetObjectActive(followCamera.Get(), true);
}

void LevelCameraEntity::SetTarget(Game::PlayerBusEntity* playerBus) {
    // Stored first because Target() reads it; a null bus yields a null transform, which clears the
    // targets below.
    targetBus = playerBus;
    rt::Transform* target = Target();
    if (rt::VirtualCamera* follow = followCamera.Get()) {
        follow->SetFollow(target);
        follow->SetLookAt(target);
    }
    if (rt::VirtualCamera* up = upCamera.Get()) up->SetFollow(target);
}

void LevelCameraEntity::ClearCamera() {
    if (rt::VirtualCamera* follow = followCamera.Get()) {
        follow->SetFollow(nullptr);
        follow->SetLookAt(nullptr);
    }
    const GameDataSystem* data = GameDataSystem::Get();
    const LevelBusSystem* level = LevelBusSystem::Get();
    if (data == nullptr || level == nullptr) return;
    // Any other stage, or WinOrLose unset, keeps the follow camera active without a target, and
    // the up camera keeps its own.
    if (data->CurrentStage() != kCityLastStage || !level->WinOrLose) return;
    // Switched on before the follow camera goes off, so one of them stays active throughout.
    SetObjectActive(upCamera.Get(), true);
    SetObjectActive(followCamera.Get(), false);
    if (rt::VirtualCamera* up = upCamera.Get()) up->SetFollow(nullptr);
}

}  // namespace Game
