#pragma once

namespace rt {
class Animator;
class Transform;
}  // namespace rt

namespace Game {

class BusRoute;
class BusTarget;
class PlayerBusEntity;

// One frame of driving up to a stop point, shared by the pick-up and drop-off approaches: within 1 m
// halt the bus (kinematic body, BusEngine and BusAutoToTarget detached); otherwise, within the
// setting's autoForwardDistance and not yet driving itself, trigger "Show" on `sign`, attach a new
// BusAutoToTarget and hide the route path. Nothing happens while the bus has no route, or the
// route no stop.
class BusStopApproach {
public:
    // Distance (m) at which the bus is halted at the point.
    static constexpr float kHaltDistance = 1;

    static void Update(PlayerBusEntity& bus, rt::Transform* point, rt::Animator* sign);

    // The route the bus's route finder holds; null without one.
    static BusRoute* CurrentRoute(const PlayerBusEntity& bus);
    // Entry 0 of that route's stop list; null without a route or when no stop is left.
    static const BusTarget* CurrentStop(const PlayerBusEntity& bus);
};

}  // namespace Game
