#pragma once

#include "entity/entity_component_pool.h"
#include "entity/game_entity_logic.h"
#include "platform/engine/math.h"
#include "platform/physics/rigidbody.h"

namespace Game {

class CarFixOnRoute;
class CarMove;

// A traffic car: the logic on a car asset's root ("AICar/<name>", shown in the "Car" group by its
// lane's CarElement). Driven by CarMove and CarFixOnRoute; the bus's crash handling pushes its body.
class CarEntity : public GameEntityLogic {
public:
    CarEntity();
    ~CarEntity() override;

    // The rigid body on the car object, found at initialisation; null when the asset has none.
    rt::Rigidbody* Rigidbody() const { return rigidbody; }
    // Never set by the game: stays zero.
    const rt::Vector3& CollisionPos() const { return collisionPos; }

    // Once per new instance: the base initialisation, then the body is looked up.
    void OnInit(void* userData) override;

private:
    rt::Rigidbody* rigidbody = nullptr;
    rt::Vector3 collisionPos{0, 0, 0};
    // Room for the two components its lane gives it at every showing.
    ComponentBlockReservation<CarMove, CarFixOnRoute> componentBlocks;
};

}  // namespace Game
