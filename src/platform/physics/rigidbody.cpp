#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world.h"

namespace rt {

using bullet::FromBt;
using bullet::ToBt;

namespace {

constexpr float kMinMass = 1e-7f;           // kg; Bullet takes a zero mass for a static body
constexpr float kSleepLinearSpeed = 0.1f;   // m/s; below this (and the angular one) for 2 s a body sleeps
constexpr float kSleepAngularSpeed = 0.1f;  // rad/s

// Bullet damps by (1 - d)^dt per step; drag means 1 / (1 + drag * dt) per step.
float DampingFor(float drag, float step) {
    if (drag <= 0 || step <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * step, -1.0f / step), 0.0f, 1.0f);
}

}  // namespace

Rigidbody::Rigidbody()
    : compound_(std::make_unique<btCompoundShape>(true, kColliderRoom)),
      emptyShape_(std::make_unique<btEmptyShape>()) {
    // Room made while the body is built (at load), so colliders joining it mid-race (a passenger
    // boarding the bus) find their place without an allocation.
    colliders_.reserve(kColliderRoom);
    ++living_;
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, emptyShape_.get(), ToBt(inertia_));
    body_ = std::make_unique<btRigidBody>(info);
    body_->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
}

Rigidbody::~Rigidbody() {
    --living_;
    if (world_ != nullptr) world_->Unregister(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Get()) world->Register(*this);
}

void Rigidbody::OnDisable() {
    if (world_ != nullptr) world_->Unregister(*this);
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, kMinMass);
    MarkRebuild();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (isKinematic_ == isKinematic) return;
    SyncPose();  // switch from the pose as it stands, pending teleports included
    isKinematic_ = isKinematic;
    MarkRebuild();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity) return;
    useGravity_ = useGravity;
    MarkRebuild();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    if (world_ != nullptr) ApplyDamping(Time::fixedDeltaTime());
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.0f);
    if (world_ != nullptr) ApplyDamping(Time::fixedDeltaTime());
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
    ClampAngularVelocity();
}

Vector3 Rigidbody::velocity() const {
    return FromBt(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    body_->setLinearVelocity(ToBt(velocity));
    // Bullet ignores the velocity of a sleeping body until it is woken.
    if (!isKinematic_) body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return FromBt(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    body_->setAngularVelocity(ToBt(angularVelocity));
    ClampAngularVelocity();
    if (!isKinematic_) body_->activate(true);
}

Vector3 Rigidbody::centerOfMass() const {
    SyncPose();
    return comPosition_;
}

void Rigidbody::SetCenterOfMass(const Vector3& localPoint) {
    SyncPose();
    centerOfMassOverride_ = localPoint;
    MarkRebuild();
}

void Rigidbody::ResetCenterOfMass() {
    SyncPose();
    centerOfMassOverride_.reset();
    MarkRebuild();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    SyncPose();
    if (world_ == nullptr) return transform()->TransformPoint(comPosition_);
    return FromBt(body_->getCenterOfMassPosition());
}

Vector3 Rigidbody::position() const {
    SyncPose();
    if (world_ == nullptr) return transform()->position();
    btTransform object = body_->getWorldTransform() * ToBt(comPosition_, comRotation_).inverse();
    return FromBt(object.getOrigin());
}

Quaternion Rigidbody::rotation() const {
    SyncPose();
    if (world_ == nullptr) return transform()->rotation();
    return FromBt(body_->getWorldTransform().getRotation() * ToBt(comRotation_).inverse());
}

void Rigidbody::AddForce(const Vector3& force) {
    if (isKinematic_) return;
    body_->applyCentralForce(ToBt(force));
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint) {
    if (isKinematic_) return;
    SyncPose();  // the lever arm is taken from the centre of mass as it stands now
    body_->applyForce(ToBt(force), ToBt(worldPoint) - body_->getCenterOfMassPosition());
    body_->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque) {
    if (isKinematic_) return;
    body_->applyTorque(ToBt(torque));
    body_->activate(true);
}

void Rigidbody::MovePosition(const Vector3& position) {
    SyncPose();
    transform()->SetPosition(position);
    if (world_ != nullptr) world_->Teleport(*this, true);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    SyncPose();
    transform()->SetRotation(rotation);
    if (world_ != nullptr) world_->Teleport(*this, true);
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    SyncPose();  // a pending teleport wakes the body, so it goes first
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!isKinematic_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    SyncPose();
    return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::SyncPose() const {
    if (world_ == nullptr) return;
    if (rebuild_) {
        world_->SyncTransforms();
    } else if (gameObject()->transform()->worldVersion() != seenVersion_) {
        world_->Teleport(const_cast<Rigidbody&>(*this));
    }
}

void Rigidbody::ApplyBodySettings(float fixedDeltaTime) {
    btRigidBody& b = *body_;
    if (isKinematic_) {
        b.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps(0) marks the body static; it is kinematic, moved by its transform.
        int flags = b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet moves only awake kinematic bodies, and decides when they are added: set it first.
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setMassProps(mass_, ToBt(inertia_));
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.getActivationState() == DISABLE_DEACTIVATION) {
            b.forceActivationState(ACTIVE_TAG);
            b.setDeactivationTime(0);
        }
    }
    b.updateInertiaTensor();
    // The world gives gravity to dynamic bodies as they are added, unless told not to.
    if (useGravity_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    ApplyDamping(fixedDeltaTime);
}

void Rigidbody::ApplyDamping(float fixedDeltaTime) {
    body_->setDamping(DampingFor(drag_, fixedDeltaTime), DampingFor(angularDrag_, fixedDeltaTime));
}

void Rigidbody::MarkRebuild() {
    rebuild_ = true;
    if (world_ == nullptr) return;
    world_->TakeOut(*this);
    world_->Queue(*this);
}

void Rigidbody::OnTransformChanged() {
    if (world_ != nullptr) world_->Queue(*this);
}

void Rigidbody::ClampAngularVelocity() {
    btVector3 w = body_->getAngularVelocity();
    btScalar speed = w.length();
    if (speed > maxAngularVelocity_) body_->setAngularVelocity(w * (maxAngularVelocity_ / speed));
}

}  // namespace rt
