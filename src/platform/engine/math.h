#pragma once

// The game's geometry: y up, z forward, x right (a left-handed frame); metres, seconds, degrees.
// GLM_FORCE_XYZW_ONLY comes from the build (busrt defines it for every user).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rt {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 right{1, 0, 0};
}  // namespace Vec3

inline Quaternion IdentityRotation() { return Quaternion(1, 0, 0, 0); }

// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last).
Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
inline Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);

}  // namespace rt
