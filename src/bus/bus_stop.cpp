/*
 * Holds a released bus in two stages: the first slow frame records its position, and later slow
 * frames write that position back, which undoes any creep in between. A touch clears the record,
 * so the next rest is pinned at a new place.
 */
#include "bus/bus_stop.h"

#include "bus/bus_player_control_input.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"

namespace Game {

void BusStop::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const auto* control = GetEntityComponent<BusPlayerControlInput>(BusPlayerControlInput::UniqueId());
    if (control == nullptr) return;
    if (control->IsTouching()) {
        busStopPos = rt::Vec3::zero;
        return;
    }
    rt::Rigidbody* body = OwnerEntityType()->Rigidbody();
    // A bus released at 0.6 m/s is left to slow down by itself; at 0.5 it is stopped.
    if (glm::length(body->velocity()) > kHoldSpeed) return;
    body->SetVelocity(rt::Vec3::zero);
    body->SetAngularVelocity(rt::Vec3::zero);
    if (busStopPos == rt::Vec3::zero) {
        busStopPos = OwnerTransform()->position();
    } else {
        OwnerTransform()->SetPosition(busStopPos);
    }
}

}  // namespace Game
