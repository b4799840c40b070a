#pragma once

#include "bus/player_bus_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"

namespace Game {

// The approach to the current stop's pick-up point, every frame: within autoForwardDistance it shows
// the stop's first sign, hides the route path and hands over to the automatic drive; within 1 m it
// halts the bus (kinematic body, no engine, no automatic drive), and keeps doing so while attached.
// The boarding passenger replaces it with BusGoToEndPoint.
class BusToTargetDistance : public SpecificEntityComponentBase<PlayerBusEntity> {
public:
    static int UniqueId() { return ClassId<BusToTargetDistance>(); }
    int ID() const override { return UniqueId(); }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace Game
