#pragma once

#include "platform/physics/collider.h"

namespace rt {

// A box of `size` (full edge lengths, m before scale) around `center`.
class BoxCollider : public Collider {
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);
    Bounds bounds() const override;

    template <class V>
    void VisitFields(V& v) {
        Collider::VisitFields(v);
        Vector3 size = size_;
        v.Field("size", size);
        SetSize(size);
    }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool onBody) const override;
    float Volume(const Vector3& scale) const override;

private:
    Vector3 size_{1, 1, 1};
};

// A sphere of `radius` around `center`; under non-uniform scale the largest axis scale applies.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    Bounds bounds() const override;

    template <class V>
    void VisitFields(V& v) {
        Collider::VisitFields(v);
        float radius = radius_;
        v.Field("radius", radius);
        SetRadius(radius);
    }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool onBody) const override;
    float Volume(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
};

// A capsule around `center` along local axis `direction` (0 = x, 1 = y, 2 = z). `height` is the full
// length, caps included; a height below twice the radius gives a sphere. The radius scales with the
// larger of the two other axes' scales, the height with the axis's own.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    // Throws std::invalid_argument for an axis other than 0, 1 or 2.
    void SetDirection(int axis);
    Bounds bounds() const override;

    // A direction other than 0, 1 or 2 throws std::invalid_argument as SetDirection does.
    template <class V>
    void VisitFields(V& v) {
        Collider::VisitFields(v);
        float radius = radius_, height = height_;
        int axis = direction_;
        v.Field("radius", radius);
        v.Field("height", height);
        v.Field("direction", axis);
        SetRadius(radius);
        SetHeight(height);
        SetDirection(axis);
    }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool onBody) const override;
    float Volume(const Vector3& scale) const override;

private:
    // World radius and half length of the straight part at world scale `scale`.
    float ScaledRadius(const Vector3& scale) const;
    float ScaledHalfSegment(const Vector3& scale) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace rt
