#pragma once

#include "core/game_system.h"
#include "platform/engine/object.h"
#include "platform/tasks/task.h"

namespace Game {

class LevelCameraEntity;

// Shows the level camera rig for each level and points it at the bus. Created once at start-up, after
// LevelBusSystem has loaded the bus; the next-level flow hides the rig and calls LoadAsync again.
class LevelCameraSystem : public GameSystem<LevelCameraSystem> {
public:
    explicit LevelCameraSystem(CreateKey key) : GameSystem(key) {}

    // The shown rig; null before the first load and after the system is disabled.
    LevelCameraEntity* CurrentCamera() const { return currentCamera.Get(); }

    // Shows "Camera/LevelCamera" in the "Camera" group and waits for it, gives it the level bus
    // system's bus as its target and attaches FireRayCameraToBus. Run after LevelBusSystem::LoadAsync.
    // Never ends if the show fails.
    rt::Task<void> LoadAsync();

    // Hides the rig, if there is one, and forgets it.
    void OnDisable() override;

private:
    rt::WeakRef<LevelCameraEntity> currentCamera;
};

}  // namespace Game
