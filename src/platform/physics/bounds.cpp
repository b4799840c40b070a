#include "platform/physics/bounds.h"

#include <cmath>

namespace rt {

Bounds TransformBounds(const Matrix4& localToWorld, const Vector3& localCenter, const Vector3& localExtents) {
    Bounds out;
    out.center = Vector3(localToWorld * Vector4(localCenter, 1.0f));
    // Each world half size is the local box's reach along that axis: sum of |column| x local half size.
    for (int axis = 0; axis < 3; ++axis) {
        float reach = 0;
        for (int column = 0; column < 3; ++column) {
            reach += std::abs(localToWorld[column][axis]) * localExtents[column];
        }
        out.extents[axis] = reach;
    }
    return out;
}

}  // namespace rt
