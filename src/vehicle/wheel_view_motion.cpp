/*
 * Stateless geometry for the shown wheels: roll from distance, heading change from two directions,
 * steer from turn over distance, and the smoothing and wrapping that keep the angles steady and
 * bounded.
 */
#include "vehicle/wheel_view_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Game::WheelViewMotion {

namespace {

// A heading shorter than this in the ground plane (m) has no direction.
constexpr float kMinFlatLength = 1e-6f;

}  // namespace

float RollAngle(const rt::Vector3& travel, const rt::Vector3& forward, float radius) {
    if (radius <= 0) return 0;
    return glm::dot(travel, forward) / radius;
}

float HeadingChange(const rt::Vector3& from, const rt::Vector3& to) {
    const float fromLength = std::hypot(from.x, from.z);
    const float toLength = std::hypot(to.x, to.z);
    if (fromLength < kMinFlatLength || toLength < kMinFlatLength) return 0;
    // Headings of 3.0 and -3.0 differ by -6.0, which wraps to the short turn of about 0.28.
    return WrapAngle(std::atan2(to.x, to.z) - std::atan2(from.x, from.z));
}

std::optional<float> SteerAngle(float headingChange, float distance, float wheelbase) {
    if (std::abs(distance) < kMinSteerTravel) return std::nullopt;
    const float angle = std::atan(wheelbase * headingChange / distance);
    return std::clamp(angle, -kMaxSteerAngle, kMaxSteerAngle);
}

float FollowSteer(float current, float target, float dt) {
    // A 0.02 s frame closes a fifth of the gap; the clamp stops frames longer than 0.1 s from
    // overshooting the target.
    const float blend = std::clamp(dt * kSteerResponse, 0.0f, 1.0f);
    return current + (target - current) * blend;
}

float WrapAngle(float radians) {
    constexpr float kPi = std::numbers::pi_v<float>;
    float wrapped = std::fmod(radians + kPi, 2 * kPi);
    // fmod keeps the sign of its input, so an angle of -4 arrives here as about -0.86 and ends as
    // 2.28.
    if (wrapped < 0) wrapped += 2 * kPi;
    return wrapped - kPi;
}

}  // namespace Game::WheelViewMotion
