#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "platform/engine/engine_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_ray_index.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"

namespace rt {

using bullet::FromBt;
using bullet::ToBt;

namespace {

PhysicsWorld* currentWorld = nullptr;

// A Bullet object's user index says what its user pointer is.
constexpr int kBodyTag = 1;
constexpr int kStaticColliderTag = 2;

int ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount ? layer : Layers::Default;
}

bool InWorld(const btCollisionObject& object) {
    return object.getBroadphaseHandle() != nullptr;
}

// A collider's shape carries the layer it was last synced with as its user index; Bullet's own shapes
// (query probes, triangles of a mesh) keep -1 and meet every layer.
int ShapeLayer(const btCollisionShape& shape) {
    return shape.getUserIndex();
}

// The broadphase pairs a body with anything one of its colliders may meet; this narrows a compound's
// contacts to the child pairs whose own layers collide.
bool ChildLayersMeet(const btCollisionShape* a, const btCollisionShape* b) {
    int layerA = ShapeLayer(*a);
    int layerB = ShapeLayer(*b);
    return layerA < 0 || layerB < 0 || (Physics::LayerCollisionMask(layerA) & LayerBit(layerB)) != 0;
}

// Whether a query that hit child `childIndex` of `object` may see it under `layerMask`. The broadphase
// group of a body is the union of its colliders' layers, so each child is checked on its own; other
// objects were already filtered on their single layer.
bool ChildOnLayers(const btCollisionObject& object, int childIndex, int layerMask) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape->isCompound()) return true;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return true;
    int layer = ShapeLayer(*compound->getChildShape(childIndex));
    return layer < 0 || (LayerBit(layer) & layerMask) != 0;
}

// Broadphase filter: a layer of each side must meet one of the other's (a body is on all its colliders'
// layers), and at least one side must move under physics (static and kinematic shapes never push each
// other and get no reports, so their pairs are not worth keeping).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
        if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
        auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject());
    }
};

// Closest hit among objects on the ray's layers. Bullet's default test also asks the object's mask to
// accept the ray's group, which silently misses layers that ignore others; only the ray's mask counts here.
struct LayerRayCallback : btCollisionWorld::ClosestRayResultCallback {
    LayerRayCallback(const btVector3& from, const btVector3& to, int mask)
        : ClosestRayResultCallback(from, to), layerMask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & layerMask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Called only for hits closer than any before. Compounds pass their child's index as triangle index.
        int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (!ChildOnLayers(*result.m_collisionObject, child, layerMask)) return m_closestHitFraction;
        childIndex = child;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int layerMask;
    int childIndex = -1;
};

// Collects each collider a probe shape overlaps, once.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& probeObject, int mask, std::vector<Collider*>& out)
        : probe(probeObject), layerMask(mask), results(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & layerMask) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& /*point*/, const btCollisionObjectWrapper* a, int /*partA*/,
                             int indexA, const btCollisionObjectWrapper* b, int /*partB*/,
                             int indexB) override {
        bool aIsProbe = a->getCollisionObject() == &probe;
        const btCollisionObject* object = aIsProbe ? b->getCollisionObject() : a->getCollisionObject();
        int child = aIsProbe ? indexB : indexA;
        if (!ChildOnLayers(*object, child, layerMask)) return 0;
        Collider* hit = PhysicsWorld::ColliderOf(object, child);
        if (hit != nullptr && std::find(results.begin(), results.end(), hit) == results.end()) {
            results.push_back(hit);
        }
        return 0;
    }

    const btCollisionObject& probe;
    int layerMask;
    std::vector<Collider*>& results;
};

// Bullet refreshes the box of every awake object at the start of each step. A kinematic body moves only
// when its transform is written, and the sync refreshes its box right then (queries need it before the
// step), so the step leaves kinematic boxes alone: each move costs one box update. (This world never
// forces every box to be refreshed.)
class StepWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (object->isActive() && !object->isStaticOrKinematicObject()) updateSingleAabb(object);
        }
    }
};

// m: how far a kinematic mover's broadphase box reaches past its shape once its leaf has to be re-sorted.
// A car moving under 0.2 m a step then re-sorts its leaf, and looks for new pairs, every few steps instead
// of every step. Queries and contacts still test the exact shapes; only candidate pairs come a little
// earlier and go a little later.
constexpr btScalar kMoverBoxSlack = 0.5f;

Matrix4 LocalMatrix(const Transform& t) {
    return glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Matrix4(1.0f), t.localScale());
}

// A collider's pose in its body's (unscaled) object frame, composed from the local transforms between
// them. The same inputs give bit-identical results, so comparing with the last value finds real changes
// even while the body moves every step.
std::pair<Vector3, Quaternion> PoseInBody(const Transform& collider, const Vector3& center,
                                          const Transform& body) {
    Matrix4 m(1.0f);
    Quaternion q = IdentityRotation();
    for (const Transform* t = &collider; t != &body; t = t->parent()) {
        m = LocalMatrix(*t) * m;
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

}  // namespace

PhysicsWorld* PhysicsWorld::Get() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    if (currentWorld != nullptr && &currentWorld->engine_ == engine) return currentWorld;
    // The step hook owns the world, so the world goes when the engine drops its hooks: after its scenes,
    // and with them every body and collider, are gone.
    std::shared_ptr<PhysicsWorld> owner(new PhysicsWorld(*engine));
    PhysicsWorld* world = owner.get();
    engine->AddHook(FramePhase::PhysicsStep, "Physics.Step",
                    [owner] { owner->Step(Time::fixedDeltaTime()); });
    engine->AddHook(FramePhase::PhysicsContacts, "Physics.Contacts",
                    [world] { world->contacts_.Deliver(world->engine_); });
    currentWorld = world;
    return world;
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      pairFilter_(std::make_unique<PairFilter>()),
      world_(std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                         configuration_.get())),
      rayIndex_(std::make_unique<LayerRayIndex>()) {
    world_->setGravity(btVector3(0, kGravity, 0));
    // Static colliders move only when their transforms are written, and the sync updates their boxes then;
    // Bullet need not recompute every static box each step.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    // Process-wide hooks of Bullet's compound algorithms; they only read the shapes and the layer matrix.
    gCompoundChildShapePairCallback = &ChildLayersMeet;
    gCompoundCompoundChildShapePairCallback = &ChildLayersMeet;
    bodies_.reserve(64);
    colliders_.reserve(256);
    queuedBodies_.reserve(64);
    queuedColliders_.reserve(256);
    massScratch_.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    contacts_.Clear();
    // Normally empty by now: bodies and colliders leave with their scenes, before the engine drops us.
    for (Rigidbody* body : bodies_) {
        TakeOut(*body);
        body->transform()->RemoveListener(*body);
        body->world_ = nullptr;
    }
    for (Collider* collider : colliders_) {
        RemoveStatic(*collider);
        collider->transform()->RemoveListener(*collider);
        collider->world_ = nullptr;
        collider->attached_ = nullptr;
    }
    if (currentWorld == this) currentWorld = nullptr;
}

// ---- registration -------------------------------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody& body) {
    body.body_->setUserIndex(kBodyTag);
    body.body_->setUserPointer(&body);
    body.world_ = this;
    body.rebuild_ = true;
    body.syncOrder_ = nextSyncOrder_++;
    bodies_.push_back(&body);
    body.transform()->AddListener(body);
    Queue(body);
    ownersDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    TakeOut(body);
    // Its colliders turn static at the next sync (every owner is looked up again); their shapes are kept
    // for when the body comes back.
    for (Collider* collider : body.colliders_) collider->attached_ = nullptr;
    body.colliders_.clear();
    std::erase(bodies_, &body);
    body.transform()->RemoveListener(body);
    if (body.queued_) std::erase(queuedBodies_, &body);
    body.queued_ = false;
    body.world_ = nullptr;
    ownersDirty_ = true;
}

void PhysicsWorld::Register(Collider& collider) {
    collider.world_ = this;
    collider.attached_ = nullptr;
    collider.seenLayer_ = -1;  // synced afresh: attached to its body or added as static again
    collider.syncOrder_ = nextSyncOrder_++;
    colliders_.push_back(&collider);
    collider.transform()->AddListener(collider);
    Queue(collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.attached_ != nullptr) {
        std::erase(collider.attached_->colliders_, &collider);
        collider.attached_->MarkRebuild();
        collider.attached_ = nullptr;
    }
    // The shape and the static object are kept: a pooled object shown again reuses them.
    RemoveStatic(collider);
    std::erase(colliders_, &collider);
    collider.transform()->RemoveListener(collider);
    if (collider.queued_) std::erase(queuedColliders_, &collider);
    collider.queued_ = false;
    collider.world_ = nullptr;
}

// ---- sync ---------------------------------------------------------------------------------------------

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

void PhysicsWorld::SyncTransforms() {
    if (filtersDirty_) {
        filtersDirty_ = false;
        RefilterAll();
    }
    if (ownersDirty_) {
        SyncEverything();
    } else {
        SyncQueued();
    }
}

namespace {

// Queued objects are synced in registration order, as a walk over every object would meet them: Bullet's
// pair and solver order, and so the simulation, stay the same whatever order the changes came in.
template <class T, class Earlier>
void SortBySyncOrder(std::vector<T*>& queued, Earlier earlier) {
    if (!std::is_sorted(queued.begin(), queued.end(), earlier)) std::sort(queued.begin(), queued.end(), earlier);
}

}  // namespace

void PhysicsWorld::SyncQueued() {
    // Colliders first: a collider that joined, left or changed its body marks that body for a rebuild,
    // which queues it.
    if (!queuedColliders_.empty()) {
        SortBySyncOrder(queuedColliders_,
                        [](const Collider* a, const Collider* b) { return a->syncOrder_ < b->syncOrder_; });
        for (size_t i = 0; i < queuedColliders_.size(); ++i) {
            Collider& collider = *queuedColliders_[i];
            collider.queued_ = false;
            if (!UpToDate(collider)) SyncCollider(collider, false);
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

void PhysicsWorld::SyncEverything() {
    // A body came or went: every collider looks for its owner again, so every object is visited.
    ownersDirty_ = false;
    for (Collider* collider : colliders_) SyncCollider(*collider, true);
    for (Rigidbody* body : bodies_) SyncBody(*body);
    for (Collider* collider : queuedColliders_) collider->queued_ = false;
    for (Rigidbody* body : queuedBodies_) body->queued_ = false;
    queuedColliders_.clear();
    queuedBodies_.clear();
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
        // An owner re-check (a body came or went) revisits every static collider: one that did not
        // move keeps its broadphase leaf, since re-inserting it allocates tree nodes.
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
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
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

// ---- membership ---------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& body) {
    // The body is on each of its colliders' layers and meets what any of them meets; the compound
    // callbacks then keep only the child pairs that collide. A body without colliders is in no group:
    // nothing meets it and no ray sees it.
    int group = 0;
    int mask = 0;
    for (const Collider* c : body.colliders_) {
        group |= LayerBit(c->seenLayer_);
        mask |= Physics::LayerCollisionMask(c->seenLayer_);
    }
    world_->addRigidBody(body.body_.get(), group, mask);
    rayIndex_->Add(*body.body_, group);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!InWorld(*body.body_)) return;
    rayIndex_->Remove(*body.body_, body.body_->getBroadphaseHandle()->m_collisionFilterGroup);
    world_->removeRigidBody(body.body_.get());
}

void PhysicsWorld::TakeOut(Rigidbody& body) {
    RemoveBody(body);
    // Emptied at once, so the compound never points at a collider's shape that is being replaced or freed.
    btCompoundShape& compound = *body.compound_;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    body.rebuild_ = true;
}

void PhysicsWorld::AddStatic(Collider& c, int layer) {
    // Static objects sleep: Bullet neither updates their boxes nor pairs two sleepers.
    c.staticObject_->forceActivationState(ISLAND_SLEEPING);
    world_->addCollisionObject(c.staticObject_.get(), LayerBit(layer), Physics::LayerCollisionMask(layer));
    rayIndex_->Add(*c.staticObject_, LayerBit(layer));
}

void PhysicsWorld::RemoveStatic(Collider& c) {
    if (c.staticObject_ == nullptr || !InWorld(*c.staticObject_)) return;
    rayIndex_->Remove(*c.staticObject_, c.staticObject_->getBroadphaseHandle()->m_collisionFilterGroup);
    world_->removeCollisionObject(c.staticObject_.get());
}

// ---- step ---------------------------------------------------------------------------------------------

void PhysicsWorld::Step(float deltaTime) {
    if (deltaTime <= 0) return;
    SyncTransforms();
    if (deltaTime != dampingStep_) {
        dampingStep_ = deltaTime;
        for (Rigidbody* body : bodies_) body->ApplyDamping(deltaTime);
    }
    for (Rigidbody* body : bodies_) {
        body->preStepVelocity_ = FromBt(body->body_->getLinearVelocity());
        body->preStepAngularVelocity_ = FromBt(body->body_->getAngularVelocity());
    }
    // One step of exactly the fixed delta: maxSubSteps 0 makes Bullet take the given time as one step.
    world_->stepSimulation(deltaTime, 0, deltaTime);
    ++stepCount_;
    for (Rigidbody* body : bodies_) {
        if (!body->isKinematic_ && body->body_->isActive() && InWorld(*body->body_)) WriteBack(*body);
    }
    contacts_.Collect(*dispatcher_);
}

void PhysicsWorld::WriteBack(Rigidbody& body) {
    body.ClampAngularVelocity();
    btTransform object =
        body.body_->getWorldTransform() * ToBt(body.comPosition_, body.comRotation_).inverse();
    Transform& t = *body.transform();
    t.SetPositionAndRotation(FromBt(object.getOrigin()), FromBt(object.getRotation()));
    body.seenVersion_ = t.worldVersion();  // our own write, not a teleport
}

// ---- queries ------------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit) const {
    hit = RaycastHit{};
    float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return false;
    float distance = std::min(maxDistance, kMaxRayDistance);
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + direction / length * distance);
    LayerRayCallback callback(from, to, layerMask);
    if (!rayIndex_->RayTest(from, to, layerMask, callback)) world_->rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    Vector3 normal = FromBt(callback.m_hitNormalWorld);  // triangle normals come unnormalised
    float normalLength = glm::length(normal);
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = normalLength > 0 ? normal / normalLength : normal;
    hit.distance = callback.m_closestHitFraction * distance;
    hit.collider = ColliderOf(callback.m_collisionObject, callback.childIndex);
    hit.rigidbody = BodyOf(callback.m_collisionObject);
    return true;
}

void PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                              int layerMask, std::vector<Collider*>& results) const {
    // Stack objects: a query allocates nothing.
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-4f))));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(ToBt(center, glm::normalize(rotation)));
    OverlapCallback callback(probe, layerMask, results);
    world_->contactTest(&probe, callback);
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* object) {
    if (object == nullptr || object->getUserIndex() != kBodyTag) return nullptr;
    return static_cast<Rigidbody*>(object->getUserPointer());
}

Collider* PhysicsWorld::StaticColliderOf(const btCollisionObject* object) {
    if (object == nullptr || object->getUserIndex() != kStaticColliderTag) return nullptr;
    return static_cast<Collider*>(object->getUserPointer());
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (Collider* c = StaticColliderOf(object)) return c;
    Rigidbody* body = BodyOf(object);
    if (body == nullptr || body->colliders_.empty()) return nullptr;
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= body->colliders_.size()) childIndex = 0;
    return body->colliders_[static_cast<size_t>(childIndex)];
}

Vector3 PhysicsWorld::PointVelocityBeforeStep(const Rigidbody& body, const Vector3& worldPoint) {
    Vector3 arm = worldPoint - FromBt(body.body_->getCenterOfMassPosition());
    return body.preStepVelocity_ + glm::cross(body.preStepAngularVelocity_, arm);
}

}  // namespace rt
