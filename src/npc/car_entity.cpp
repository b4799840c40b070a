/*
 * Finds the car's rigid body after the base initialisation has run.
 */
#include "npc/car_entity.h"

#include "npc/car_fix_on_route.h"
#include "npc/car_move.h"
#include "platform/engine/game_object.h"

namespace Game {

// Defined here, where CarMove and CarFixOnRoute are included and not just declared.
CarEntity::CarEntity() = default;
CarEntity::~CarEntity() = default;

void CarEntity::OnInit(void* userData) {
    GameEntityLogic::OnInit(userData);
    rigidbody = gameObject()->GetComponent<rt::Rigidbody>();
}

}  // namespace Game
