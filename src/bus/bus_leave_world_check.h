#pragma once

#include "bus/player_bus_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "platform/physics/bounds.h"

namespace Game {

// Ends the race as lost once the bus has left the world, every physics step: fallen below the level
// (a hole in the ground, an edge it slid off) or driven out past every side of it. Nothing else would
// end that race: the bus falls or drives on for ever. Marks the level lost and queues the finish event,
// as a crash does, then detaches itself. `WorldBounds` is the box around the level's colliders, set by
// whoever attaches it (the level's ground); a zero-sized box watches nothing.
class BusLeaveWorldCheck : public SpecificEntityComponentBase<PlayerBusEntity> {
public:
    // m the bus may drop below the bottom of the ground before it counts as fallen out.
    static constexpr float kFallMargin = 10;
    // m it may go past the level's outer edge, on either horizontal axis, before it counts as gone.
    static constexpr float kEdgeMargin = 50;

    static int UniqueId() { return ClassId<BusLeaveWorldCheck>(); }
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    // World box around the level's ground.
    rt::Bounds WorldBounds;
};

}  // namespace Game
