#pragma once

#include "platform/engine/math.h"

namespace rt {

// An axis-aligned box in world space: centre and half size (metres).
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

// The world box around a local box (centre, half size) carried by the matrix `localToWorld`.
Bounds TransformBounds(const Matrix4& localToWorld, const Vector3& localCenter, const Vector3& localExtents);

}  // namespace rt
