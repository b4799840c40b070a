#pragma once

#include "bus/player_bus_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"

namespace Game {

// The automatic drive into a stop, and off the route after the last drop-off. At attach it launches
// the body at (a, vy, a) in world axes, a = autoForwardSpeed (three times that once the level is won);
// the route following re-aims that along the road in the next physics step. Every frame after, it
// pushes along the road with the engine curve against that reference speed. While it is attached
// the player's engine applies nothing.
class BusAutoToTarget : public SpecificEntityComponentBase<PlayerBusEntity> {
public:
    static int UniqueId() { return ClassId<BusAutoToTarget>(); }
    int ID() const override { return UniqueId(); }

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace Game
