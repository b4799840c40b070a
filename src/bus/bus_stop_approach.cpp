/*
 * Decides one frame of the approach from the distance between the bus and the point: halt when
 * close, hand over to the automatic drive when in range, otherwise leave the bus alone. It stores
 * nothing itself; whether BusAutoToTarget is attached tells it that the hand-over has been done.
 * The route and its current stop are looked up afresh through the bus's route finder.
 */
#include "bus/bus_stop_approach.h"

#include <memory>

#include "bus/bus_auto_to_target.h"
#include "bus/bus_engine.h"
#include "bus/player_bus_entity.h"
#include "bus/player_bus_setting.h"
#include "entity/entity_component_pool.h"
#include "level/bus_route.h"
#include "level/bus_route_finder.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/rendering/animator.h"
#include "platform/rendering/mesh_renderer.h"

namespace Game {

void BusStopApproach::Update(PlayerBusEntity& bus, rt::Transform* point, rt::Animator* sign) {
    if (point == nullptr) return;
    // Height counts too: a point 1 m ahead and 1 m up is about 1.41 m away, which does not halt
    // the bus.
    const float distance = glm::distance(point->position(), bus.CachedTransform()->position());
    if (distance <= kHaltDistance) {
        // A kinematic body is no longer moved by forces or gravity, so the bus stays where it
        // halted.
        bus.Rigidbody()->SetIsKinematic(true);
        bus.RemoveComponent(BusEngine::UniqueId());
        if (bus.ContainComponent(BusAutoToTarget::UniqueId()))
            bus.RemoveComponent(BusAutoToTarget::UniqueId());
        return;
    }
    // Without the first test every frame in range would trigger the sign and add another automatic
    // drive.
    if (bus.ContainComponent(BusAutoToTarget::UniqueId()) || bus.PlayerBusSetting() == nullptr) return;
    if (distance > bus.PlayerBusSetting()->EngineParameter().AutoForwardDistance()) return;
    if (sign != nullptr) sign->SetTrigger("Show");
    bus.AddComponent(EntityComponentPool<BusAutoToTarget>::Make());
    const BusRoute* route = CurrentRoute(bus);
    if (route != nullptr && route->Path() != nullptr) route->Path()->SetEnabled(false);
}

BusRoute* BusStopApproach::CurrentRoute(const PlayerBusEntity& bus) {
    const auto* finder = bus.GetComponent<BusRouteFinder>(BusRouteFinder::UniqueId());
    return finder != nullptr ? finder->CurrentBusRoute() : nullptr;
}

const BusTarget* BusStopApproach::CurrentStop(const PlayerBusEntity& bus) {
    const BusRoute* route = CurrentRoute(bus);
    if (route == nullptr || route->TargetList().empty()) return nullptr;
    return route->TargetList().front().Get();
}

}  // namespace Game
