#pragma once

#include "bus/player_bus_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "platform/engine/math.h"

namespace Game {

// Samples the body's velocity every physics step, for the engine and the automatic drive.
class BusSpeedMeter : public SpecificEntityComponentBase<PlayerBusEntity> {
public:
    static int UniqueId() { return ClassId<BusSpeedMeter>(); }
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Body velocity of the last physics step (m/s, world) and its length.
    const rt::Vector3& Velocity() const { return velocity; }
    float Speed() const { return speed; }

private:
    rt::Vector3 velocity{0, 0, 0};
    float speed = 0;
};

}  // namespace Game
