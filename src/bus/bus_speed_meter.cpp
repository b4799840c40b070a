/*
 * Copies the body's velocity in each physics step and derives the speed from that same sample,
 * vertical motion included.
 */
#include "bus/bus_speed_meter.h"

#include "platform/physics/rigidbody.h"

namespace Game {

void BusSpeedMeter::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    velocity = OwnerEntityType()->Rigidbody()->velocity();
    speed = glm::length(velocity);
}

}  // namespace Game
