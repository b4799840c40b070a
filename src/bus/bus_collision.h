#pragma once

#include "bus/player_bus_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"

namespace Game {

class CarEntity;

// The crash into a traffic car, all done at attach, after which it detaches itself: freezes the car's
// lane, throws the car, stops the ray wheels and turns the solid wheel shapes on, pushes the bus,
// marks the level lost, clears the level camera, plays the crash puff at the contact point and jolts
// the level camera, and queues the finish event. Attached only by the
// bus's collision handling, which then drops every component of the bus.
class BusCollision : public SpecificEntityComponentBase<PlayerBusEntity> {
public:
    // Angular speed range of the thrown car, per axis (rad/s as the body takes it).
    static constexpr float kCarSpinRange = 360;

    static int UniqueId() { return ClassId<BusCollision>(); }
    int ID() const override { return UniqueId(); }

    void OnComponentAttach() override;

    // The car hit, copied from the bus at attach.
    Game::CarEntity* CarEntity = nullptr;
};

}  // namespace Game
