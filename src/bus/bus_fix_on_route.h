#pragma once

#include "bus/player_bus_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "platform/engine/math.h"

namespace rt {
class Spline;
}

namespace Game {

// Keeps the bus on its route every physics step: places the body on the route spline horizontally (at
// its own height), draws the route path only ahead of it, turns it along the road between its axles,
// stops yaw spin and forces its horizontal velocity along the road, never backwards. Publishes the
// road's forward and side directions at the bus for the engine and the automatic drive. Does nothing
// until the route finder has a route. The axle points are taken from the wheel roots at attach.
class BusFixOnRoute : public SpecificEntityComponentBase<PlayerBusEntity> {
public:
    static int UniqueId() { return ClassId<BusFixOnRoute>(); }
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    void OnComponentAttach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Axle midpoints of the last step (world).
    const rt::Vector3& FrontAxlePoint() const { return frontAxlePoint; }
    const rt::Vector3& RearAxlePoint() const { return rearAxlePoint; }
    // Unit road directions at the bus: along the route, and to its side.
    const rt::Vector3& PreferForward() const { return preferForward; }
    const rt::Vector3& PreferRight() const { return preferRight; }

private:
    rt::Spline* currentSplineComputer = nullptr;  // never set: the route finder's route is asked each step
    rt::Vector3 frontAxleLocalPoint{0, 0, 0};     // bus local frame
    rt::Vector3 rearAxleLocalPoint{0, 0, 0};
    rt::Vector3 frontAxlePoint{0, 0, 0};
    rt::Vector3 rearAxlePoint{0, 0, 0};
    rt::Vector3 preferForward{0, 0, 1};
    rt::Vector3 preferRight{1, 0, 0};
};

}  // namespace Game
