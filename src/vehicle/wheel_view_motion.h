#pragma once

#include <optional>

#include "platform/engine/math.h"

namespace Game {

// The look of a wheel that the ray-cast model leaves out: how far it has rolled and how far the front
// pair is turned. Both come from how the body moved between two frames, so they follow whatever moved
// it (engine, route following, the automatic drive) without the physics knowing about spin or steering.
namespace WheelViewMotion {

// Steer angles are held within this (rad, about 35 degrees): beyond it the bus is being turned in place.
inline constexpr float kMaxSteerAngle = 0.61f;
// Below this forward travel in one frame (m) the heading change says nothing about steering; the
// wheels keep their angle, as a stopped bus's wheels do.
inline constexpr float kMinSteerTravel = 1e-3f;
// How fast the shown steer angle follows the wanted one (1/s): hides the frame-to-frame jitter of
// the route's corrections.
inline constexpr float kSteerResponse = 10.0f;

// Angle (rad) a wheel of `radius` (m) turns through while its centre moves by `travel` (m, world) with
// the body facing `forward` (unit): positive rolls forward (about the wheel's local +x, top towards
// +z). Sideways travel does not roll it.
float RollAngle(const rt::Vector3& travel, const rt::Vector3& forward, float radius);

// Signed turn (rad, about world up, positive towards +x) from heading `from` to heading `to`, measured
// in the ground plane; 0 when either is vertical.
float HeadingChange(const rt::Vector3& from, const rt::Vector3& to);

// Front-wheel angle (rad, same sign as the turn) that makes a body with axles `wheelbase` (m) apart
// turn by `headingChange` (rad) over `distance` (m) of forward travel: tan(angle) = wheelbase x
// curvature. Clamped to +-kMaxSteerAngle; reversing turns the wheels the other way for the same turn.
// Absent below kMinSteerTravel, where the turn cannot tell.
std::optional<float> SteerAngle(float headingChange, float distance, float wheelbase);

// Moves the shown angle `current` towards `target` for a frame of `dt` seconds at kSteerResponse.
float FollowSteer(float current, float target, float dt);

// Wraps an angle (rad) into [-pi, pi), so a long drive never loses precision.
float WrapAngle(float radians);

}  // namespace WheelViewMotion

}  // namespace Game
