#pragma once

#include <cstdint>
#include <random>

#include "platform/engine/math.h"

namespace rt {

// The one seedable random generator of the game; every random draw goes through it so a seed
// reproduces a run.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // Uniform in [0, 1].
    static float value();
    // Uniform in [min, max] (both included).
    static float Range(float min, float max);
    // Uniform integer in [min, max) like a half-open index range; min when max <= min.
    static int Range(int min, int max);
    // A uniform point inside the unit disc.
    static Vector2 insideUnitCircle();
    static std::mt19937& generator();
};

}  // namespace rt
