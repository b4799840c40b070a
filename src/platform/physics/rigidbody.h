#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

class btCompoundShape;
class btEmptyShape;
class btRigidBody;

namespace rt {

class Collider;
class PhysicsWorld;

// A body moved by the physics world. Dynamic bodies are moved by forces, gravity and contacts, and write
// their pose to the transform after every physics step; kinematic ones follow their transform (a
// transform write is a teleport, MovePosition/MoveRotation a motion that pushes what it meets). The
// colliders on this object and its children (down to the next Rigidbody) make up its shape; a body
// without colliders is a point mass that touches nothing. The body frame ignores scale.
// Units: kg, m, s, radians. Forces act during the next physics step only.
class Rigidbody : public Component, private TransformListener {
public:
    Rigidbody();
    ~Rigidbody() override;
    // Bodies that exist now, in a world or not (pooled objects included).
    static std::size_t LivingCount() { return living_; }

    // Mass in kg, shared between the colliders by volume. Values below 1e-7 are raised to it.
    float mass() const { return mass_; }
    void SetMass(float mass);

    // Switching keeps the pose; a body turned dynamic keeps the velocity its kinematic motion had.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);

    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);

    // Linear and angular drag (1/s): velocity shrinks by 1 / (1 + drag x step) per step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    // Angular speed cap (rad/s), applied after every step and to SetAngularVelocity.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // Velocity of the centre of mass (m/s) and angular velocity (rad/s) in world axes. Setting either
    // wakes a sleeping body.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    // Centre of mass relative to the object's origin, in its local axes (m, unscaled). Computed from the
    // colliders unless set; SetCenterOfMass moves it without changing the inertia.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& localPoint);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // World pose of the object as the body holds it.
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(const Vector3& force);
    // A force at a world point: pushes the centre of mass and turns the body about it.
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint);
    void AddTorque(const Vector3& torque);

    // Kinematic: moves there over the next step, with the velocity that takes. Dynamic: teleports.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // A sleeping body is not simulated until a force, a velocity, a contact with a moving body or
    // WakeUp() wakes it. Sleep() also stops it. Kinematic bodies never sleep.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Fields of prefab and scene files, applied through the setters (clamped the same way) so that
    // values read before the body joins the world take effect as it does. "centerOfMass" is absent
    // (null) while computed from the colliders.
    template <class V>
    void VisitFields(V& v) {
        float mass = mass_, drag = drag_, angularDrag = angularDrag_, maxAngular = maxAngularVelocity_;
        bool kinematic = isKinematic_, gravity = useGravity_;
        std::optional<Vector3> centerOfMass = centerOfMassOverride_;
        v.Field("mass", mass);
        v.Field("isKinematic", kinematic);
        v.Field("useGravity", gravity);
        v.Field("drag", drag);
        v.Field("angularDrag", angularDrag);
        v.Field("maxAngularVelocity", maxAngular);
        v.Field("centerOfMass", centerOfMass);
        SetMass(mass);
        SetIsKinematic(kinematic);
        SetUseGravity(gravity);
        SetDrag(drag);
        SetAngularDrag(angularDrag);
        SetMaxAngularVelocity(maxAngular);
        if (centerOfMass != centerOfMassOverride_) {
            if (centerOfMass) {
                SetCenterOfMass(*centerOfMass);
            } else {
                ResetCenterOfMass();
            }
        }
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Queues this body for the next sync while it is in a world.
    void OnTransformChanged() override;
    // Brings the body up to date with its transform (and its make-up, when a rebuild is due).
    void SyncPose() const;
    // Flags, mass, inertia, gravity and damping for the current settings; only while out of the world.
    void ApplyBodySettings(float fixedDeltaTime);
    void ApplyDamping(float fixedDeltaTime);
    // Takes the body out of the world so that it is rebuilt at the next sync (the safe way to change it).
    void MarkRebuild();
    void ClampAngularVelocity();

    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btEmptyShape> emptyShape_;  // the shape of a body without colliders
    std::unique_ptr<btRigidBody> body_;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    std::optional<Vector3> centerOfMassOverride_;

    // Kept by the physics world.
    PhysicsWorld* world_ = nullptr;
    inline static std::size_t living_ = 0;
    static constexpr int kColliderRoom = 8;  // colliders a body has room for before it grows
    std::vector<Collider*> colliders_;       // in the compound's child order
    Vector3 comPosition_{0, 0, 0};      // the body (principal) frame in the object's frame
    Quaternion comRotation_ = IdentityRotation();
    Vector3 inertia_{1, 1, 1};  // principal moments for mass_ (kg m^2)
    Vector3 preStepVelocity_{0, 0, 0};
    Vector3 preStepAngularVelocity_{0, 0, 0};
    mutable unsigned seenVersion_ = 0;  // transform worldVersion the body pose matches
    bool rebuild_ = true;
    bool queued_ = false;          // on the world's list of bodies the next sync visits
    std::uint64_t syncOrder_ = 0;  // registration order, the order a sync visits queued bodies in
};

}  // namespace rt
