#pragma once

#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "npc/car_entity.h"

namespace Game {

// Spins a car about its local up axis at 90 degrees per second of game time, every frame (a display
// turntable; the traffic does not use it).
class CarRotate : public SpecificEntityComponentBase<CarEntity> {
public:
    static constexpr float kDegreesPerSecond = 90.0f;

    static int UniqueId() { return ClassId<CarRotate>(); }
    int ID() const override { return UniqueId(); }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace Game
