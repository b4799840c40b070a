/*
 * Passes a collider's changes on to the physics world: setters and transform changes only queue
 * the collider, and the world brings it up to date at its next sync.
 */
#include "platform/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_world.h"

namespace rt {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_ != nullptr) world_->Unregister(*this);
}

void Collider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
    shapeDirty_ = true;
    if (world_ != nullptr) world_->Queue(*this);
}

void Collider::OnTransformChanged() {
    if (world_ != nullptr) world_->Queue(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The world assigns attached_ during a sync, so without this a queued change could leave a
    // former owner here.
    if (world_ != nullptr) world_->SyncTransforms();
    return attached_;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Get()) world->Register(*this);
}

void Collider::OnDisable() {
    if (world_ != nullptr) world_->Unregister(*this);
}

}  // namespace rt
