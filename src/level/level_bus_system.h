#pragma once

#include "core/game_system.h"
#include "platform/engine/object.h"
#include "platform/tasks/task.h"

namespace Game {

class PlayerBusEntity;

// Shows the player's bus for each level, places it at the level's spawn point, makes it ready with
// its standing components, and holds the level's outcome. Created once at start-up and kept for the
// run; the next-level flow hides the bus and calls LoadAsync again, which reuses the pooled instance.
class LevelBusSystem : public GameSystem<LevelBusSystem> {
public:
    explicit LevelBusSystem(CreateKey key) : GameSystem(key) {}

private:
    rt::WeakRef<Game::PlayerBusEntity> playerBusEntity;

public:
    // The level's outcome: true means won. The bus's show step sets it false for every level, the
    // last drop-off sets it true, a crash sets it false again.
    bool WinOrLose = false;

    // The shown bus; null before the first load and after the system is disabled.
    Game::PlayerBusEntity* PlayerBusEntity() const { return playerBusEntity.Get(); }

    // Checks the current level's data (LevelSceneCheck), shows "Bus/Bus01" in the "Bus" group and
    // waits for it and for the setting assets it names (the bus's tuning, the wheels' suspension;
    // loaded once per instance), checks the bus can drive, puts it at the current level's spawn point
    // (position and rotation), enables its four wheels, makes its body kinematic (it stands until the
    // first touch), attaches the standing components and then a BusLeaveWorldCheck over the level's
    // ground. Needs a current level scene. Ends with the error of any step, a failed show's
    // (the loader's message) included.
    rt::Task<void> LoadAsync();
    // Attaches, in this order (their attach steps depend on it): BusPlayerControlInput, BusSpeedMeter,
    // WheelBottomOutHandle, WheelSuspensionViewSync, BusRouteFinder (shows the first passenger and
    // starts the traffic), BusFixOnRoute (records the axle points from the placed wheels),
    // BusToTargetDistance, BusLight.
    void AddReadyComponents(Game::PlayerBusEntity* busEntity);

    // Hides the bus, if there is one, and forgets it.
    void OnDisable() override;
};

}  // namespace Game
