#pragma once

#include "bus/player_bus_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"

namespace Game {

// The player's engine and brake, every physics step: while touching, pushes the body along the
// road direction of BusFixOnRoute with the engine curve; while released, pulls it back with the brake
// curve (both by speed against maxForwardSpeed), at the engine force point. Runs after the route
// following (priority CarEngine) so it pushes along this step's direction. Does nothing while the
// automatic drive is attached or the control, speed meter or route following is missing.
class BusEngine : public SpecificEntityComponentBase<PlayerBusEntity> {
public:
    static int UniqueId() { return ClassId<BusEngine>(); }
    int ID() const override { return UniqueId(); }
    int Priority() const override { return EntityComponentPriority::CarEngine; }
    bool NeedFixedUpdate() const override { return true; }

    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace Game
