#include "platform/rendering/frustum.h"

#include <cmath>

namespace rt {

Frustum::Frustum(const Matrix4& m) {
    // Clip space keeps -w <= x, y, z <= w; each bound is a sum or difference of the matrix's rows.
    const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_[0] = row3 + row0;
    planes_[1] = row3 - row0;
    planes_[2] = row3 + row1;
    planes_[3] = row3 - row1;
    planes_[4] = row3 + row2;
    planes_[5] = row3 - row2;
}

bool Frustum::SweptIntersects(const Bounds& box, const Vector3& direction) const {
    for (const Vector4& plane : planes_) {
        const Vector3 normal(plane);
        // The box's corner farthest along the plane's normal is outside only if all of it is; swept
        // toward the plane it comes through sooner or later.
        const float reach = std::abs(normal.x) * box.extents.x + std::abs(normal.y) * box.extents.y +
                            std::abs(normal.z) * box.extents.z;
        if (glm::dot(normal, box.center) + plane.w + reach < 0.0f && glm::dot(normal, direction) <= 0.0f)
            return false;
    }
    return true;
}

}  // namespace rt
