#pragma once

#include <span>
#include <vector>

namespace Game::App {

// A traffic car as the autopilot sees it: how far (m, along its lane) it still has to go to the
// crossing with the route (negative once past it) and its speed (m/s). Cars about to appear at the
// lane's start are included with their expected distance.
struct CarApproach {
    float distanceToCrossing = 0;
    float speed = 0;
};

// Where a lane crosses the route (m from the route's start), how it crosses (sine and cosine of the
// angle between lane and route; 1 and 0 when square) and the cars coming to it.
struct RouteCrossing {
    float routeDistance = 0;
    std::vector<CarApproach> cars;
    float sinAngle = 1;
    float cosAngle = 0;
};

// The bus along its route: centre position (m from the route's start) and speed (m/s).
struct BusOnRoute {
    float routeDistance = 0;
    float speed = 0;
};

// Sizes and the bus's driving abilities the autopilot plans with. Distances in m, times in s.
struct AutopilotTuning {
    float busHalfLength = 4.8f;
    float busHalfWidth = 1.25f;
    float carHalfLength = 2.3f;
    float carHalfWidth = 1.0f;
    float clearance = 1.2f;     // extra room kept around both vehicles
    float timeMargin = 0.6f;    // s kept between the bus and a car at the crossing
    float acceleration = 3.5f;  // m/s^2 while held (a low estimate: later arrival is the safe side)
    float cruiseSpeed = 9.6f;   // m/s, the held bus's top speed
    float deceleration = 5.0f;  // m/s^2 once released (a low estimate)
    float brakeReserve = 2.5f;  // m kept between the stopped bus and the crossing's band
};

// Plays like a careful person: keeps the finger down, except when the bus could not cross a lane
// before, or after, a car arriving there; then it lifts in time to stop short of the lane and waits
// for a gap. Once the bus's front is in a lane's band it keeps going. Pure: the caller gathers the
// picture each frame.
class Autopilot {
public:
    explicit Autopilot(const AutopilotTuning& tuning = {}) : tuning_(tuning) {}

    // Whether the finger should be down this frame.
    bool WantsTouch(const BusOnRoute& bus, std::span<const RouteCrossing> crossings) const;

    // Seconds a held bus at `bus` needs to drive `distance` m (0 for distance <= 0).
    float HeldTravelTime(float speed, float distance) const;
    // Metres the released bus rolls before it holds still.
    float StoppingDistance(float speed) const;
    // Whether a held bus would meet one of the crossing's cars there.
    bool WouldMeetCar(const BusOnRoute& bus, const RouteCrossing& crossing) const;

    const AutopilotTuning& tuning() const { return tuning_; }

private:
    // Half the stretch of route (m) around a crossing where the bus's centre puts it in a car's way; a
    // lane crossing at a slant covers more of the route.
    float BusBandHalf(const RouteCrossing& c) const {
        return tuning_.busHalfLength + (tuning_.carHalfWidth + tuning_.busHalfWidth * c.cosAngle) / c.sinAngle +
               tuning_.clearance;
    }
    // Half the stretch of lane (m) where a car's centre puts it in the bus's way.
    float CarBandHalf(const RouteCrossing& c) const {
        return tuning_.carHalfLength + (tuning_.busHalfWidth + tuning_.carHalfWidth * c.cosAngle) / c.sinAngle +
               tuning_.clearance;
    }

    AutopilotTuning tuning_;
};

}  // namespace Game::App
