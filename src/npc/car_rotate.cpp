/*
 * Yaws the owner in proportion to elapsed time: a 0.02 s frame turns it 1.8 degrees.
 */
#include "npc/car_rotate.h"

#include "platform/engine/transform.h"

namespace Game {

void CarRotate::OnEntityUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    OwnerTransform()->Rotate(rt::Vector3(0, kDegreesPerSecond * elapseSeconds, 0));
}

}  // namespace Game
