#pragma once

#include "bus/player_bus_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "platform/engine/math.h"

namespace Game {

// Holds the released bus still, every frame: once the body is at 0.5 m/s or slower with no finger
// down, its velocities are zeroed and it is pinned at the point where it first came to rest, until
// the next touch forgets that point. Does nothing without the control component.
class BusStop : public SpecificEntityComponentBase<PlayerBusEntity> {
public:
    // At or below this speed (m/s) a released bus is stopped dead.
    static constexpr float kHoldSpeed = 0.5f;

    static int UniqueId() { return ClassId<BusStop>(); }
    int ID() const override { return UniqueId(); }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // Where the bus is held (world); zero means no hold position recorded.
    rt::Vector3 busStopPos{0, 0, 0};
};

}  // namespace Game
