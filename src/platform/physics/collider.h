#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"
#include "platform/physics/bounds.h"

class btCollisionObject;
class btCollisionShape;

namespace rt {

class PhysicsWorld;
class Rigidbody;

// Base of the shapes objects collide with. A collider joins the nearest Rigidbody on its own object or an
// ancestor: all colliders of one body form a single compound shape. Each collider, on a body or static,
// collides and is hit on its own object's layer; contacts still go to the body's object.
// Disabling the component (or its object) takes it out of contacts and queries.
// Shape values are in the object's local space and follow its transform, scale included. Changes reach
// the physics world at the next sync (before every query and step). Moving a collider relative to its
// body rebuilds the body's compound and mass: fine now and then, not every step.
class Collider : public Component, private TransformListener {
public:
    Collider();
    ~Collider() override;

    // Offset of the shape's centre from the object's origin, in local space (m, before scale).
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);

    // The body this collider is part of, or null when it is static (brings the world up to date first).
    Rigidbody* attachedRigidbody() const;

    // The world axis-aligned box around the shape at the object's current pose, enabled or not.
    virtual Bounds bounds() const = 0;

    // File fields shared by every shape; subclasses visit these first, then their own.
    template <class V>
    void VisitFields(V& v) {
        Vector3 center = center_;
        v.Field("center", center);
        SetCenter(center);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Asks for the shape to be built again at the next sync; subclasses call it when a shape value changes.
    void MarkShapeDirty();

    // The Bullet shape at world scale `scale` (the object's lossy scale). `onBody` is set when the shape
    // becomes a child of a Rigidbody's compound.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool onBody) const = 0;
    // Volume at world scale `scale` (m^3); a body shares its mass between its colliders by volume.
    virtual float Volume(const Vector3& scale) const = 0;

private:
    friend class PhysicsWorld;

    // Queues this collider for the next sync while it is in a world.
    void OnTransformChanged() override;

    Vector3 center_{0, 0, 0};

    // Kept by the physics world.
    PhysicsWorld* world_ = nullptr;
    Rigidbody* attached_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> staticObject_;  // only while static and in the world
    Vector3 shapeScale_{0, 0, 0};                      // the scale shape_ was built for
    Vector3 localPosition_{0, 0, 0};                   // pose in the attached body's object frame (unscaled)
    Quaternion localRotation_ = IdentityRotation();
    unsigned seenVersion_ = 0;       // transform worldVersion at the last sync
    unsigned seenOwnerVersion_ = 0;  // the attached body's transform worldVersion at the same time
    int seenLayer_ = -1;
    bool shapeDirty_ = true;
    bool shapeOnBody_ = false;     // shape_ was built as a child of a body's compound
    bool queued_ = false;          // on the world's list of colliders the next sync visits
    bool ownerStale_ = false;      // a body came or went above it: the next sync looks for its owner
    std::uint64_t syncOrder_ = 0;  // registration order, the order a sync visits queued colliders in
};

}  // namespace rt
