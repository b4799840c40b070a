#include "app/level_play/autopilot.h"

#include <algorithm>
#include <cmath>

namespace Game::App {

float Autopilot::HeldTravelTime(float speed, float distance) const {
    if (distance <= 0) return 0;
    const float a = tuning_.acceleration, top = std::max(tuning_.cruiseSpeed, speed);
    // Accelerating to the top speed covers (top^2 - v^2) / 2a; the rest is at the top speed.
    const float rampDistance = (top * top - speed * speed) / (2 * a);
    if (distance <= rampDistance) return (-speed + std::sqrt(speed * speed + 2 * a * distance)) / a;
    return (top - speed) / a + (distance - rampDistance) / top;
}

float Autopilot::StoppingDistance(float speed) const {
    return speed * speed / (2 * tuning_.deceleration);
}

bool Autopilot::WouldMeetCar(const BusOnRoute& bus, const RouteCrossing& crossing) const {
    const float busIn = HeldTravelTime(bus.speed, crossing.routeDistance - BusBandHalf(crossing) - bus.routeDistance);
    const float busOut =
        HeldTravelTime(bus.speed, crossing.routeDistance + BusBandHalf(crossing) - bus.routeDistance);
    for (const CarApproach& car : crossing.cars) {
        if (car.distanceToCrossing + CarBandHalf(crossing) < 0) continue;  // gone by
        if (car.speed <= 0) {
            // A car standing in the band blocks the crossing for good; one outside it never arrives.
            if (std::abs(car.distanceToCrossing) <= CarBandHalf(crossing)) return true;
            continue;
        }
        const float carIn = (car.distanceToCrossing - CarBandHalf(crossing)) / car.speed;
        const float carOut = (car.distanceToCrossing + CarBandHalf(crossing)) / car.speed;
        if (busIn < carOut + tuning_.timeMargin && carIn - tuning_.timeMargin < busOut) return true;
    }
    return false;
}

bool Autopilot::WantsTouch(const BusOnRoute& bus, std::span<const RouteCrossing> crossings) const {
    for (const RouteCrossing& crossing : crossings) {
        const float toBand = crossing.routeDistance - BusBandHalf(crossing) - bus.routeDistance;
        if (toBand + 2 * BusBandHalf(crossing) < 0) continue;  // crossed already
        if (toBand <= 0) continue;                     // in the band: drive on through
        if (!WouldMeetCar(bus, crossing)) continue;
        // Lift once the bus could just stop short of the band; before that, keep closing in. Too close
        // to stop before the band, stopping in the car's way is the worst choice: drive on.
        const float stopping = StoppingDistance(bus.speed);
        if (toBand <= stopping + tuning_.brakeReserve + bus.speed * (1.0f / 30.0f) &&
            toBand >= 0.8f * stopping)
            return false;
    }
    return true;
}

}  // namespace Game::App
