#pragma once

#include "core/unique_id_generator.h"
#include "entity/entity_component_priority.h"
#include "entity/owner_bound_component_base.h"
#include "level/bus_route.h"
#include "platform/engine/object.h"

namespace Game {

class PlayerBusEntity;

// Tells the bus its route. Its attach takes route 0 of the current level scene, starts that route's
// traffic and shows the first stop's passenger; it does nothing afterwards. Runs first among the bus's
// components (priority RouteFinder). Other routes of a scene are never used.
class BusRouteFinder : public SpecificEntityComponentBase<PlayerBusEntity> {
public:
    BusRouteFinder();

    static int UniqueId() { return ClassId<BusRouteFinder>(); }
    int ID() const override { return UniqueId(); }
    int Priority() const override { return EntityComponentPriority::RouteFinder; }

    // Null without a current level scene or before attach.
    BusRoute* CurrentBusRoute() const { return currentBusRoute.Get(); }

    void OnComponentAttach() override;

private:
    rt::WeakRef<BusRoute> currentBusRoute;
};

}  // namespace Game
