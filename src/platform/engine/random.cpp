/*
 * Draws floats, integers and disc points from one shared generator that starts from a fixed seed.
 */
#include "platform/engine/random.h"

#include <cmath>
#include <numbers>

namespace rt {

std::mt19937& Random::generator() {
    static std::mt19937 engine(20260101u);
    return engine;
}

void Random::InitState(std::uint32_t seed) { generator().seed(seed); }

// The distribution excludes its upper bound, so the next float above 1 is passed.
float Random::value() { return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(generator()); }

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(generator());
}

Vector2 Random::insideUnitCircle() {
    float angle = Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // The square root keeps the density even: radius 0.5 encloses a quarter of the area, matching
    // value() below 0.25.
    float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace rt
