#pragma once

#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "npc/car_entity.h"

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

    // Metres per physics step.
    float CarSpeed = 0;
    // The lane's tuning and the lane's spawner (the crash reads both); set by the spawner.
    const NPCCarSetting* NpcCarSetting = nullptr;
    Game::CarElement* CarElement = nullptr;
};

}  // namespace Game
