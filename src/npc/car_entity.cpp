#include "npc/car_entity.h"

#include "platform/engine/game_object.h"

namespace Game {

void CarEntity::OnInit(void* userData) {
    GameEntityLogic::OnInit(userData);
    rigidbody = gameObject()->GetComponent<rt::Rigidbody>();
}

}  // namespace Game
