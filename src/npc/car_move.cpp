/*
 * Moves the owner straight ahead along its current forward axis, without using the elapsed time it
 * is handed.
 */
#include "npc/car_move.h"

#include "platform/engine/transform.h"

namespace Game {

void CarMove::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    rt::Transform* transform = OwnerTransform();
    transform->SetPosition(transform->position() + transform->forward() * CarSpeed);
}

}  // namespace Game
