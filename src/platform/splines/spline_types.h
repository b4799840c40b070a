#pragma once

#include <optional>

#include "platform/engine/math.h"

namespace rt {

// How the curve passes through its control points.
enum class SplineType {
    CatmullRom,  // smooth through every point (centripetal: no overshoot or loops however uneven the spacing)
    Linear,      // straight pieces between the points
};

// Which way Travel moves along the spline.
enum class SplineDirection { Forward, Backward };

// Which frame a control point's position is read or written in.
enum class SplineSpace { World, Local };

// One control point, stored in the spline's local frame.
struct SplinePoint {
    Vector3 position{0, 0, 0};
    // The road's up at this point, in the local frame; absent means world up whatever the transform.
    std::optional<Vector3> up;
    // Width multiplier for meshes built along the spline (1 = the generator's own width).
    float size = 1.0f;
};

// A point on the spline with its frame, filled by projection and evaluation. Owned by the caller and
// overwritten whole by each call, so one scratch sample serves every query of a step.
struct SplineSample {
    Vector3 position{0, 0, 0};                 // world (m)
    Vector3 forward = Vec3::forward;           // unit tangent, the way percent grows
    Vector3 right = Vec3::right;               // unit, up x forward
    Vector3 up = Vec3::up;                     // unit, the point's up made square to forward
    Quaternion rotation = IdentityRotation();  // forward along the tangent, up as above
    double percent = 0;                        // 0 at the first point, 1 at the last, by arc length
    float size = 1.0f;                         // interpolated control-point size
};

}  // namespace rt
