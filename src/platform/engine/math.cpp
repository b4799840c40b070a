/*
 * Builds unit rotations from Euler angles or from a forward and an up direction.
 */
#include "platform/engine/math.h"

#include <glm/gtc/quaternion.hpp>

namespace rt {

Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
    Quaternion qx = glm::angleAxis(glm::radians(xDegrees), Vec3::right);
    Quaternion qy = glm::angleAxis(glm::radians(yDegrees), Vec3::up);
    Quaternion qz = glm::angleAxis(glm::radians(zDegrees), Vec3::forward);
    return qy * qx * qz;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float length = glm::length(forward);
    if (length < 1e-6f) return IdentityRotation();
    Vector3 f = forward / length;
    Vector3 r = glm::cross(up, f);
    // A forward of (0, 1, 0) with the default up gives a zero cross product, which cannot be
    // normalized. There |f.y| is 1, so Vec3::forward steps in and right becomes (-1, 0, 0).
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.99f ? Vec3::up : Vec3::forward, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(basis));
}

}  // namespace rt
