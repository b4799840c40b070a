#pragma once

#include <span>

#include "platform/engine/math.h"
#include "platform/physics/raycast_hit.h"

namespace Game {

// The ground a wheel stands on, merged from the hits of its rays.
struct WheelGroundContact {
    bool valid = false;  // some ray met acceptable ground
    rt::Vector3 point{0, 0, 0};
    rt::Vector3 normal{0, 0, 0};  // unit when valid
};

// Weighted mean of a wheel's ray hits. Each ray is a diameter of the wheel's circle (2 x `radius` m long).
// Skipped: misses (distance 0 or less), and hits facing against `wheelUp` in the near half of the ray
// (the underside of something the wheel pokes into). Nearer hits weigh more: 1 - distance / diameter,
// never below 0.1, so a hit at the far rim still counts.
WheelGroundContact AverageWheelGroundHits(std::span<const rt::RaycastHit> hits, const rt::Vector3& wheelUp,
                                          float radius);

}  // namespace Game
