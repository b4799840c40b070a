#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace rt {

// A cubic Bézier curve in 3D (start -> control1 -> control2 -> end) with an arc-length table, so that a
// fraction of the way maps to about that fraction of the curve's length: a tween along it moves at an
// even speed instead of bunching up where the control points pull. The table samples the curve at
// `resolution` equal parameter steps; more steps, more even speed.
class CubicBezier {
public:
    CubicBezier(const Vector3& start, const Vector3& control1, const Vector3& control2, const Vector3& end,
                int resolution = 10);

    // The point at curve parameter u in 0..1 (u = 0 and u = 1 give the end points exactly).
    Vector3 PointAtParameter(float u) const;
    // The point `fraction` (0..1, clamped) of the way along the curve, by length.
    Vector3 PointAtFraction(float fraction) const;
    // Length of the sampled curve (m).
    float length() const { return cumulative_.back(); }

    const Vector3& start() const { return p0_; }
    const Vector3& end() const { return p3_; }

private:
    Vector3 p0_, p1_, p2_, p3_;
    std::vector<float>
        cumulative_;  // length from the start to sample i (m); sample i is at u = i / resolution
};

}  // namespace rt
