#pragma once

#include <vector>

#include "app/level_play/autopilot.h"
#include "platform/splines/spline_types.h"

namespace rt {
class Spline;
}

namespace Game {
class BusRoute;
class CarElement;
class PlayerBusEntity;
}  // namespace Game

namespace Game::App {

// What the autopilot sees of a level: where each of the route's lanes crosses it (found once, when the
// level is ready) and, every frame, the bus along the route and the cars coming to each crossing,
// including the car a lane is loading or will spawn next. Reads the scene; changes nothing.
class TrafficView {
public:
    // Finds the crossings of the route's lanes. Lanes that never come within 4 m of the route are left out.
    explicit TrafficView(const BusRoute& route);

    BusOnRoute Bus(const PlayerBusEntity& bus) const;
    // The crossings with this frame's cars, nearest the route's start first.
    const std::vector<RouteCrossing>& Refresh();

    // Route distance (m) of each lane's crossing, in lane order (tests and tuning).
    const std::vector<RouteCrossing>& crossings() const { return crossings_; }
    double routeLength() const { return routeLength_; }

private:
    struct Lane {
        const CarElement* element = nullptr;
        double crossingPercent = 0;  // along the lane
        double length = 0;           // m
    };

    const BusRoute& route_;
    double routeLength_ = 0;
    std::vector<Lane> lanes_;
    std::vector<RouteCrossing> crossings_;  // parallel to lanes_
    mutable rt::SplineSample sample_;
    mutable double busPercent_ = 0;  // along the route at the last Bus()
};

}  // namespace Game::App
