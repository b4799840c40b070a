#pragma once

#include "platform/engine/math.h"
#include "platform/physics/bounds.h"

namespace rt {

// The six planes of a view volume, taken from a GL clip matrix (view-projection or light
// view-projection), each pointing inward (ax + by + cz + d >= 0 inside). An orthographic matrix gives
// a box, a perspective one a frustum.
class Frustum {
public:
    explicit Frustum(const Matrix4& clipFromWorld);

    // False only when the box lies wholly outside one plane: a box partly inside, or near a corner
    // outside (the test is conservative there), counts as inside.
    bool Intersects(const Bounds& box) const { return SweptIntersects(box, Vector3(0)); }
    // Whether the box, swept without end along `direction`, touches the volume: whether a shadow
    // the box casts along that direction can reach into it. Conservative in the same way.
    bool SweptIntersects(const Bounds& box, const Vector3& direction) const;

private:
    Vector4 planes_[6];
};

}  // namespace rt
