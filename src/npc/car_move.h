#pragma once

#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "npc/car_entity.h"
#include "platform/engine/object.h"

namespace Game {

class CarElement;
class NPCCarSetting;

// Pushes a traffic car along its own forward axis by CarSpeed metres every physics step: a fixed
// distance per step, so the car's speed in m/s scales with the step rate. Its lane's CarFixOnRoute,
// attached after it, then puts the car back on the lane in the same step.
class CarMove : public SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId() { return ClassId<CarMove>(); }
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The lane's tuning while its spawner lives (the spawner holds the asset), else null. The crash
    // reads it; read it here rather than from NpcCarSetting, which the lane's end leaves dangling.
    const NPCCarSetting* LaneSetting() const { return CarElement.Get() != nullptr ? NpcCarSetting : nullptr; }

    // Metres per physics step.
    float CarSpeed = 0;
    // The lane's tuning and the lane's spawner, set by the spawner. The car may outlive its lane (a
    // level torn down around it), so the spawner is held weakly and answers null once gone.
    const NPCCarSetting* NpcCarSetting = nullptr;
    rt::WeakRef<Game::CarElement> CarElement;
};

}  // namespace Game
