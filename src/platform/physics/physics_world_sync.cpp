// The physics world's sync: bringing Bullet up to date with the transforms, layers and make-up of the
// bodies and colliders queued since the last one (see PhysicsWorld).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "platform/engine/engine_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/bullet_objects.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace rt {

using bullet::FromBt;
using bullet::ToBt;
using namespace physics_world;

namespace {

// m: how far a kinematic mover's broadphase box reaches past its shape once its leaf has to be re-sorted.
// A car moving under 0.2 m a step then re-sorts its leaf, and looks for new pairs, every few steps instead
// of every step. Queries and contacts still test the exact shapes; only candidate pairs come a little
// earlier and go a little later.
constexpr btScalar kMoverBoxSlack = 0.5f;

// A collider's pose in its body's (unscaled) object frame, composed from the local transforms between
// them. The same inputs give bit-identical results, so comparing with the last value finds real changes
// even while the body moves every step.
std::pair<Vector3, Quaternion> PoseInBody(const Transform& collider, const Vector3& center,
                                          const Transform& body) {
    Matrix4 m(1.0f);
    Quaternion q = IdentityRotation();
    for (const Transform* t = &collider; t != &body; t = t->parent()) {
        m = t->localToParentMatrix() * m;
        q = t->localRotation() * q;
    }
    m = glm::scale(Matrix4(1.0f), body.lossyScale()) * m;
    return {Vector3(m * Vector4(center, 1.0f)), glm::normalize(q)};
}

btTransform ObjectPose(const Transform& t) {
    // A root's world pose is its local one; no need to compose the world matrix for it.
    if (t.parent() == nullptr) return ToBt(t.localPosition(), t.localRotation());
    return ToBt(t.position(), t.rotation());
}

// Queued objects are synced in registration order, as a walk over every object would meet them: Bullet's
// pair and solver order, and so the simulation, stay the same whatever order the changes came in.
template <class T, class Earlier>
void SortBySyncOrder(std::vector<T*>& queued, Earlier earlier) {
    if (!std::is_sorted(queued.begin(), queued.end(), earlier))
        std::sort(queued.begin(), queued.end(), earlier);
}

}  // namespace

void PhysicsWorld::Queue(Rigidbody& body) {
    if (body.queued_) return;
    body.queued_ = true;
    queuedBodies_.push_back(&body);
}

void PhysicsWorld::Queue(Collider& collider) {
    if (collider.queued_) return;
    collider.queued_ = true;
    queuedColliders_.push_back(&collider);
}

void PhysicsWorld::QueueOwnerLookup(Collider& collider) {
    collider.ownerStale_ = true;
    Queue(collider);
}

void PhysicsWorld::QueueOwnerLookups(const Transform& subtree) {
    for (const std::unique_ptr<Component>& component : subtree.gameObject()->components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider != nullptr && collider->world_ == this) QueueOwnerLookup(*collider);
    }
    for (const Transform* child : subtree.children()) QueueOwnerLookups(*child);
}

void PhysicsWorld::SyncTransforms() {
    if (filtersDirty_) {
        filtersDirty_ = false;
        RefilterAll();
    }
    SyncQueued();
}

void PhysicsWorld::SyncQueued() {
    // Colliders first: a collider that joined, left or changed its body marks that body for a rebuild,
    // which queues it.
    if (!queuedColliders_.empty()) {
        SortBySyncOrder(queuedColliders_,
                        [](const Collider* a, const Collider* b) { return a->syncOrder_ < b->syncOrder_; });
        for (size_t i = 0; i < queuedColliders_.size(); ++i) {
            Collider& collider = *queuedColliders_[i];
            collider.queued_ = false;
            const bool lookUpOwner = collider.ownerStale_;
            collider.ownerStale_ = false;
            if (lookUpOwner || !UpToDate(collider)) SyncCollider(collider, lookUpOwner);
        }
        queuedColliders_.clear();
    }
    if (!queuedBodies_.empty()) {
        SortBySyncOrder(queuedBodies_,
                        [](const Rigidbody* a, const Rigidbody* b) { return a->syncOrder_ < b->syncOrder_; });
        for (size_t i = 0; i < queuedBodies_.size(); ++i) {
            Rigidbody& body = *queuedBodies_[i];
            body.queued_ = false;
            SyncBody(body);
        }
        queuedBodies_.clear();
    }
}

bool PhysicsWorld::UpToDate(const Collider& c) {
    const GameObject& object = *c.gameObject();
    return object.transform()->worldVersion() == c.seenVersion_ && !c.shapeDirty_ &&
           ValidLayer(object.layer()) == c.seenLayer_;
}

void PhysicsWorld::SyncCollider(Collider& c, bool resolveOwner) {
    const GameObject& object = *c.gameObject();
    const Transform& t = *object.transform();
    int layer = ValidLayer(object.layer());
    bool remade = resolveOwner || c.shapeDirty_ || layer != c.seenLayer_;
    if (!remade && MovedWithBody(c)) {
        // The body's own sync or step carries the collider along; its pose in the body is unchanged.
        c.seenVersion_ = t.worldVersion();
        c.seenOwnerVersion_ = c.attached_->gameObject()->transform()->worldVersion();
        return;
    }
    c.seenVersion_ = t.worldVersion();

    // A move may be a new parent, so the owner is looked up again (a short walk over the body list).
    Rigidbody* owner = FindOwner(t);
    if (owner != c.attached_) Attach(c, owner);
    if (t.lossyScale() != c.shapeScale_) c.shapeDirty_ = true;

    if (owner != nullptr) {
        c.seenOwnerVersion_ = owner->gameObject()->transform()->worldVersion();
        auto [position, rotation] = PoseInBody(t, c.center(), *owner->transform());
        if (c.shapeDirty_ || layer != c.seenLayer_ || position != c.localPosition_ ||
            rotation != c.localRotation_) {
            c.localPosition_ = position;
            c.localRotation_ = rotation;
            owner->MarkRebuild();  // the body builds the new shape once it is out of the world
        }
    } else {
        SyncStatic(c, c.shapeDirty_ || layer != c.seenLayer_ || c.staticObject_ == nullptr ||
                          !InWorld(*c.staticObject_));
    }
    c.seenLayer_ = layer;
}

bool PhysicsWorld::MovedWithBody(const Collider& c) {
    // A write to the body's transform or above bumps the versions of both transforms alike; a write
    // to the collider's transform or anything between (a re-parenting included) bumps only the
    // collider's. Scale written at or above the body is the one change that keeps the two in step.
    if (c.attached_ == nullptr) return false;
    const Transform& t = *c.gameObject()->transform();
    const Transform& body = *c.attached_->gameObject()->transform();
    return t.worldVersion() - c.seenVersion_ == body.worldVersion() - c.seenOwnerVersion_ &&
           t.lossyScale() == c.shapeScale_;
}

void PhysicsWorld::Attach(Collider& c, Rigidbody* owner) {
    if (c.attached_ != nullptr) {
        std::erase(c.attached_->colliders_, &c);
        c.attached_->MarkRebuild();
    } else {
        RemoveStatic(c);
    }
    c.attached_ = owner;
    if (owner != nullptr) {
        owner->colliders_.push_back(&c);
        owner->MarkRebuild();
    }
}

Rigidbody* PhysicsWorld::FindOwner(const Transform& transform) const {
    for (const Transform* t = &transform; t != nullptr; t = t->parent()) {
        for (Rigidbody* body : bodies_) {
            if (body->transform() == t) return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::SyncStatic(Collider& c, bool rebuild) {
    const Transform& t = *c.transform();
    btTransform pose = ToBt(t.TransformPoint(c.center()), t.rotation());
    if (!rebuild) {
        // An owner re-check (a body came or went above it) revisits a static collider: one that did
        // not move keeps its broadphase leaf, since re-inserting it allocates tree nodes.
        if (c.staticObject_->getWorldTransform() == pose) return;
        c.staticObject_->setWorldTransform(pose);
        world_->updateSingleAabb(c.staticObject_.get());  // rays see the new pose at once
        return;
    }
    RemoveStatic(c);
    EnsureShape(c, false);
    if (c.staticObject_ == nullptr) {
        c.staticObject_ = std::make_unique<btCollisionObject>();
        c.staticObject_->setUserIndex(kStaticColliderTag);
        c.staticObject_->setUserPointer(&c);
        c.staticObject_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    int layer = ValidLayer(c.gameObject()->layer());
    c.shape_->setUserIndex(layer);
    c.staticObject_->setCollisionShape(c.shape_.get());
    c.staticObject_->setWorldTransform(pose);
    AddStatic(c, layer);
}

void PhysicsWorld::EnsureShape(Collider& c, bool onBody) {
    // A mesh is a hull on a body and exact triangles when static.
    if (c.shape_ != nullptr && !c.shapeDirty_ && c.shapeOnBody_ == onBody) return;
    c.shapeScale_ = c.transform()->lossyScale();
    c.shape_ = c.CreateShape(c.shapeScale_, onBody);
    c.shapeOnBody_ = onBody;
    c.shapeDirty_ = false;
}

void PhysicsWorld::SyncBody(Rigidbody& body) {
    if (body.rebuild_) {
        RebuildBody(body);
    } else if (body.gameObject()->transform()->worldVersion() != body.seenVersion_) {
        Teleport(body);
    }
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    TakeOut(body);
    btCompoundShape& compound = *body.compound_;
    std::vector<btScalar>& masses = massScratch_;  // kept, so a pooled body shown again allocates less
    masses.clear();
    float totalVolume = 0;
    for (Collider* c : body.colliders_) {
        EnsureShape(*c, true);
        Vector3 scale = c->transform()->lossyScale();
        c->shape_->setUserIndex(c->seenLayer_);
        compound.addChildShape(ToBt(c->localPosition_, c->localRotation_), c->shape_.get());
        float volume = std::max(c->Volume(scale), 0.0f);
        masses.push_back(volume);
        totalVolume += volume;
    }

    // The body frame sits at the centre of mass along the principal axes; a body with nothing to compute
    // from gets the inertia of a 1 m cube.
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia = btVector3(1, 1, 1) * (body.mass_ / 6.0f);
    if (!masses.empty()) {
        for (btScalar& m : masses) {
            m = totalVolume > 0 ? body.mass_ * m / totalVolume
                                : body.mass_ / static_cast<float>(masses.size());
        }
        compound.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    }
    if (body.centerOfMassOverride_) principal.setOrigin(ToBt(*body.centerOfMassOverride_));
    btTransform toBody = principal.inverse();
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        compound.updateChildTransform(i, toBody * compound.getChildTransform(i), false);
    }
    compound.recalculateLocalAabb();

    body.comPosition_ = FromBt(principal.getOrigin());
    body.comRotation_ = FromBt(principal.getRotation());
    body.inertia_ = FromBt(inertia);
    body.body_->setCollisionShape(
        body.colliders_.empty() ? static_cast<btCollisionShape*>(body.emptyShape_.get()) : &compound);
    body.ApplyBodySettings(engine_.clock().fixedDeltaTime);
    Teleport(body);
    AddBody(body);
    body.rebuild_ = false;
}

void PhysicsWorld::Teleport(Rigidbody& body, bool asMotion) {
    const Transform& t = *body.gameObject()->transform();
    btTransform pose = ObjectPose(t);
    // Most bodies are one centred shape: their body frame is the object's.
    if (body.comPosition_ != Vector3(0) || body.comRotation_ != IdentityRotation())
        pose *= ToBt(body.comPosition_, body.comRotation_);
    btRigidBody& b = *body.body_;
    b.setWorldTransform(pose);
    // A kinematic body's velocity comes from where it was at the last step; a jump starts from here.
    if (!(asMotion && body.isKinematic_)) b.setInterpolationWorldTransform(pose);
    if (!body.isKinematic_) {
        b.updateInertiaTensor();  // world-space inverse inertia follows the turn; a kinematic one is zero
        b.activate(true);
    }
    // Rays see the new pose before the next step.
    if (InWorld(b)) {
        if (body.isKinematic_) {
            UpdateMoverBox(b);
        } else {
            world_->updateSingleAabb(&b);
        }
    }
    body.seenVersion_ = t.worldVersion();
}

void PhysicsWorld::UpdateMoverBox(btRigidBody& b) {
    // The box updateSingleAabb would give it: the shape's, grown by the contact threshold.
    btVector3 min, max;
    b.getCollisionShape()->getAabb(b.getWorldTransform(), min, max);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    min -= threshold;
    max += threshold;
    if (!((max - min).length2() < btScalar(1e12))) {
        world_->updateSingleAabb(&b);  // Bullet's own handling of absurd sizes
        return;
    }
    // Still inside its leaf the box is merely recorded (the leaf must hear of it every step, or the
    // broadphase files the body with the static ones); outside, the leaf is re-sorted around a looser box.
    auto* proxy = static_cast<btDbvtProxy*>(b.getBroadphaseHandle());
    if (!proxy->leaf->volume.Contain(btDbvtVolume::FromMM(min, max))) {
        const btVector3 slack(kMoverBoxSlack, kMoverBoxSlack, kMoverBoxSlack);
        min -= slack;
        max += slack;
    }
    broadphase_->setAabb(proxy, min, max, dispatcher_.get());
}

void PhysicsWorld::RefilterAll() {
    for (Rigidbody* body : bodies_) {
        if (!InWorld(*body->body_)) continue;
        RemoveBody(*body);
        AddBody(*body);
    }
    for (Collider* c : colliders_) {
        if (c->staticObject_ == nullptr || !InWorld(*c->staticObject_)) continue;
        RemoveStatic(*c);
        AddStatic(*c, ValidLayer(c->gameObject()->layer()));
    }
}

}  // namespace rt
