/*
 * Turns box, sphere and capsule settings into Bullet shapes, world bounds and volumes. Setters
 * store the value and mark the shape dirty; CreateShape and Volume work from the scale handed to
 * them, while bounds() reads the transform itself. Sizes and scales pass through abs, so a
 * mirrored object or a negative size acts like its positive twin.
 */
#include "platform/physics/primitive_colliders.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/engine/transform.h"
#include "platform/physics/bullet_math.h"

namespace rt {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float MaxAbs(const Vector3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// World-space AABB of a sphere-swept segment.
Bounds SweptSphereBounds(const Vector3& a, const Vector3& b, float radius) {
    Vector3 lo = glm::min(a, b) - Vector3(radius);
    Vector3 hi = glm::max(a, b) + Vector3(radius);
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    MarkShapeDirty();
}

Bounds BoxCollider::bounds() const {
    // Center and half extents go in unscaled, because the matrix already carries the scale.
    return TransformBounds(transform()->localToWorldMatrix(), center(), glm::abs(size_) * 0.5f);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale, bool /*onBody*/) const {
    // Bullet keeps the margin inside the box, so the half extents are the true ones.
    return std::make_unique<btBoxShape>(bullet::ToBt(glm::abs(size_ * scale) * 0.5f));
}

float BoxCollider::Volume(const Vector3& scale) const {
    Vector3 s = glm::abs(size_ * scale);
    return s.x * s.y * s.z;
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeDirty();
}

Bounds SphereCollider::bounds() const {
    float r = std::abs(radius_) * MaxAbs(transform()->lossyScale());
    return Bounds{transform()->TransformPoint(center()), Vector3(r)};
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale, bool /*onBody*/) const {
    return std::make_unique<btSphereShape>(std::abs(radius_) * MaxAbs(scale));
}

float SphereCollider::Volume(const Vector3& scale) const {
    float r = std::abs(radius_) * MaxAbs(scale);
    return 4.0f / 3.0f * kPi * r * r * r;
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
    // The direction indexes scale and axis vectors, so a bad value is refused before it is stored
    // and the old one stays.
    if (axis < 0 || axis > 2) {
        throw std::invalid_argument(
            fmt::format("CapsuleCollider direction must be 0, 1 or 2, got {0}", axis));
    }
    direction_ = axis;
    MarkShapeDirty();
}

float CapsuleCollider::ScaledRadius(const Vector3& scale) const {
    float side = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // With direction 1, radius 0.5 and scale (2, 3, 1), side is 2 and the world radius 1.
        if (axis != direction_) side = std::max(side, std::abs(scale[axis]));
    }
    return std::abs(radius_) * side;
}

float CapsuleCollider::ScaledHalfSegment(const Vector3& scale) const {
    float halfLength = std::abs(height_ * scale[direction_]) * 0.5f;
    // Height 2 at that scale has half length 3, less radius 1 leaves 2. The floor at zero turns a
    // too short capsule into a sphere.
    return std::max(0.0f, halfLength - ScaledRadius(scale));
}

Bounds CapsuleCollider::bounds() const {
    Vector3 scale = transform()->lossyScale();
    Vector3 axis(0);
    axis[direction_] = 1;
    // Only the rotation is applied here, since the half segment is already scaled.
    Vector3 along = transform()->rotation() * axis * ScaledHalfSegment(scale);
    Vector3 mid = transform()->TransformPoint(center());
    return SweptSphereBounds(mid - along, mid + along, ScaledRadius(scale));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale, bool /*onBody*/) const {
    float r = ScaledRadius(scale);
    // Bullet's capsule height is the distance between the cap centres, without the caps.
    float segment = 2 * ScaledHalfSegment(scale);
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, segment);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, segment);
        default:
            return std::make_unique<btCapsuleShape>(r, segment);
    }
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float r = ScaledRadius(scale);
    // Cylinder plus the two caps as one sphere, with pi r^2 factored out: r 0.5 and half segment
    // 0.5 give about 1.31.
    return kPi * r * r * (2 * ScaledHalfSegment(scale) + 4.0f / 3.0f * r);
}

}  // namespace rt
