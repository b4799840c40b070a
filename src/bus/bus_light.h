#pragma once

#include "bus/player_bus_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"

namespace Game {

// The brake light, every frame: the body renderer's own material emits black while a finger is down
// and red while released. Does nothing without the control component, so the light keeps its last
// colour after the finish or a crash.
class BusLight : public SpecificEntityComponentBase<PlayerBusEntity> {
public:
    static int UniqueId() { return ClassId<BusLight>(); }
    int ID() const override { return UniqueId(); }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace Game
