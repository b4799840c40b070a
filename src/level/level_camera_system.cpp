/*
 * Shows the camera rig, aims it at the bus LevelBusSystem holds, and hides it again on disable,
 * keeping only a weak reference in between.
 */
#include "level/level_camera_system.h"

#include <memory>
#include <string>

#include "camera/fire_ray_camera_to_bus.h"
#include "camera/level_camera_entity.h"
#include "core/game_logic_exception.h"
#include "entity/entity_group_name.h"
#include "entity/entity_utility.h"
#include "level/level_bus_system.h"

namespace Game {

rt::Task<void> LevelCameraSystem::LoadAsync() {
    LevelCameraEntity* camera = co_await EntityUtility::ShowEntityAsync<LevelCameraEntity>(
        "Camera/LevelCamera", std::string(EntityGroupName::Camera));
    currentCamera = camera;
    if (camera == nullptr) throw GameLogicException("Camera/LevelCamera is not a LevelCameraEntity");
    const LevelBusSystem* busSystem = LevelBusSystem::Get();
    // Read after the wait, so the target is the bus held by then, or null without a bus system.
    camera->SetTarget(busSystem != nullptr ? busSystem->PlayerBusEntity() : nullptr);
    camera->AddComponent(std::make_shared<FireRayCameraToBus>());
}

void LevelCameraSystem::OnDisable() {
    GameSystem::OnDisable();
    // Null for a rig already destroyed, which skips the hide.
    if (LevelCameraEntity* camera = currentCamera.Get()) EntityUtility::HideEntity(camera);
    currentCamera = nullptr;
}

}  // namespace Game
