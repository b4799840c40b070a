#pragma once

#include "platform/engine/math.h"

namespace rt {

class Collider;
class Rigidbody;

// The first thing a ray met. A ray that met nothing leaves every field at zero (distance 0, no collider).
struct RaycastHit {
    Vector3 point{0, 0, 0};   // world position of the hit
    Vector3 normal{0, 0, 0};  // unit surface normal at the hit, facing the ray's origin side
    float distance = 0;       // metres from the ray's origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to; null for a static collider
};

}  // namespace rt
