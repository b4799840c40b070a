#pragma once

#include "bus/player_bus_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"

namespace Game {

// The drop-off twin of BusToTargetDistance, every frame: the same approach towards the current stop's
// BusEndStopPoine, showing its second sign. The alighting passenger removes it.
class BusGoToEndPoint : public SpecificEntityComponentBase<PlayerBusEntity> {
public:
    static int UniqueId() { return ClassId<BusGoToEndPoint>(); }
    int ID() const override { return UniqueId(); }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace Game
