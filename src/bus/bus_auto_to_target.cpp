/*
 * Drives the bus along its road without the player. Attaching sets the body's velocity once; each
 * later frame update takes the speed from BusSpeedMeter and the direction from BusFixOnRoute and
 * pushes at the engine force point. Launch and push share one reference speed, which depends on
 * whether the level is won.
 */
#include "bus/bus_auto_to_target.h"

#include <algorithm>
#include <string>

#include "bus/bus_fix_on_route.h"
#include "bus/bus_speed_meter.h"
#include "bus/player_bus_setting.h"
#include "level/level_bus_system.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"

namespace Game {

namespace {

// After the last drop-off the bus drives off this many times faster.
constexpr float kWinSpeedFactor = 3;

// Without a level system the level counts as not won, so the normal speed applies.
bool LevelWon() {
    const LevelBusSystem* system = LevelBusSystem::Get();
    return system != nullptr && system->WinOrLose;
}

// autoForwardSpeed, or three times it once the level is won (m/s).
float ReferenceSpeed(const PlayerBusEntity& bus) {
    // The setting is not checked here; callers return early when it is null.
    const float speed = bus.PlayerBusSetting()->EngineParameter().AutoForwardSpeed();
    return LevelWon() ? kWinSpeedFactor * speed : speed;
}

}  // namespace

void BusAutoToTarget::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    const bool won = LevelWon();
    rt::EngineLog().debug("胜利失败{0}", won);
    const PlayerBusEntity& bus = *OwnerEntityType();
    if (bus.PlayerBusSetting() == nullptr) return;
    rt::Rigidbody* body = bus.Rigidbody();
    const float a = ReferenceSpeed(bus);
    // Vertical speed is kept, so a fall or bounce carries on. BusFixOnRoute later keeps only the
    // horizontal length, a times the square root of 2 (about 14.1 for a = 10), or zero where this
    // heading points against the road.
    body->SetVelocity({a, body->velocity().y, a});
    const rt::Vector3 v = body->velocity();
    // Formatted by the logger only when debug lines are kept.
    if (won) {
        rt::EngineLog().debug("胜利托管速度({0:.2f}, {1:.2f}, {2:.2f})", v.x, v.y, v.z);
    } else {
        rt::EngineLog().debug("正常托管速度({0:.2f}, {1:.2f}, {2:.2f})", v.x, v.y, v.z);
    }
}

void BusAutoToTarget::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const auto* meter = GetEntityComponent<BusSpeedMeter>(BusSpeedMeter::UniqueId());
    const auto* route = GetEntityComponent<BusFixOnRoute>(BusFixOnRoute::UniqueId());
    const PlayerBusEntity& bus = *OwnerEntityType();
    if (meter == nullptr || route == nullptr || bus.PlayerBusSetting() == nullptr) return;
    const PlayerBusSetting::BugEngineParameter& engine = bus.PlayerBusSetting()->EngineParameter();
    // The curve is read at the speed's share of the reference, held to 0..1: a speed of 6 against
    // 12 reads it at 0.5, and after a win, against 36, at about 0.17.
    const float s = std::clamp(meter->Speed() / ReferenceSpeed(bus), 0.0f, 1.0f);
    const float force = engine.EngineForceCurve().Evaluate(s) * engine.EngineMaxForce();
    bus.Rigidbody()->AddForceAtPosition(route->PreferForward() * force, bus.EngineForcePoint()->position());
}

}  // namespace Game
