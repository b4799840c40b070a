/*
 * Turns the player's touch into a force along the road, forwards by the engine curve or backwards
 * by the brake curve. Each physics step looks up the touch, speed and route components afresh, so
 * they may come and go between steps.
 */
#include "bus/bus_engine.h"

#include <algorithm>

#include "bus/bus_auto_to_target.h"
#include "bus/bus_fix_on_route.h"
#include "bus/bus_player_control_input.h"
#include "bus/bus_speed_meter.h"
#include "bus/player_bus_setting.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"

namespace Game {

void BusEngine::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    // The automatic drive pushes the body itself; without this return both forces would add up.
    if (IsEntityContainComponent(BusAutoToTarget::UniqueId())) return;
    const auto* control = GetEntityComponent<BusPlayerControlInput>(BusPlayerControlInput::UniqueId());
    const auto* meter = GetEntityComponent<BusSpeedMeter>(BusSpeedMeter::UniqueId());
    const auto* route = GetEntityComponent<BusFixOnRoute>(BusFixOnRoute::UniqueId());
    if (control == nullptr || meter == nullptr || route == nullptr) return;
    const PlayerBusEntity& bus = *OwnerEntityType();
    if (bus.PlayerBusSetting() == nullptr) return;
    const PlayerBusSetting::BugEngineParameter& engine = bus.PlayerBusSetting()->EngineParameter();

    // Both curves are read at this share: 5 against a top speed of 20 gives 0.25, and anything
    // above 20 gives 1.
    const float s = std::clamp(meter->Speed() / engine.MAXForwardSpeed(), 0.0f, 1.0f);
    const rt::Vector3& forward = route->PreferForward();
    // The brake is a negative force along the same direction. It does not build up into reversing,
    // since BusFixOnRoute zeroes horizontal velocity that points against the road.
    const float force = control->IsTouching()
                            ? engine.EngineForceCurve().Evaluate(s) * engine.EngineMaxForce()
                            : -(engine.BrakeForceCurve().Evaluate(s) * engine.MAXBrakeForce());
    bus.Rigidbody()->AddForceAtPosition(forward * force, bus.EngineForcePoint()->position());
}

}  // namespace Game
