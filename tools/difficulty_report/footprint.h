#pragma once

#include <array>

#include "platform/engine/math.h"

namespace rt {
class Transform;
}

namespace DifficultyReport {

// A vehicle's rectangle on the ground (x, z): centre, unit forward and right axes, half length and half
// width (m).
struct Footprint {
    rt::Vector2 centre, forward, right;
    float halfLength = 0, halfWidth = 0;
};

// The footprint of an object at `transform`, looking along its local +z.
Footprint FootprintOf(const rt::Transform& transform, float halfLength, float halfWidth);

// Clear ground (m) between two footprints; 0 when they touch or overlap.
float Gap(const Footprint& a, const Footprint& b);

}  // namespace DifficultyReport
