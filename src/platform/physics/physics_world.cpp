#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/engine/engine_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/physics/bullet_block_pool.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/bullet_objects.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_ray_index.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"

namespace rt {

using bullet::FromBt;
using bullet::ToBt;
using namespace physics_world;

namespace {

PhysicsWorld* currentWorld = nullptr;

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
    // Also links the pool, which takes Bullet's allocations from before main on.
    (void)BulletBlockPool::Installed();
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
    QueueOwnerLookups(*body.transform());
    WarmBroadphase();
}

// Bullet builds a broadphase entry (and tree node) each time an object enters its world and frees it
// when it leaves. Pooled objects (traffic prewarmed at load, shown and hidden before any sync) may
// then enter mid-race in greater numbers than were ever in the world at once, and their entries would
// come from the heap. So, as bodies register, the world briefly holds placeholders for every
// living body outside it: their entries go back to Bullet's block pool, ready. The placeholders are
// added and removed last in, first out, far from everything, between steps, so the world's object
// order and tree are as before.
void PhysicsWorld::WarmBroadphase() {
    std::size_t outside = Rigidbody::LivingCount();
    for (const Rigidbody* b : bodies_) {
        if (InWorld(*b->body_) && outside > 0) --outside;
    }
    const std::size_t wanted = static_cast<std::size_t>(world_->getNumCollisionObjects()) + outside;
    if (wanted <= warmedObjects_) return;
    if (placeholderShape_ == nullptr) placeholderShape_ = std::make_unique<btEmptyShape>();
    while (placeholders_.size() < outside) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(placeholderShape_.get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(1e6f, 1e6f, 1e6f)));
        placeholders_.push_back(std::move(object));
    }
    for (std::size_t i = 0; i < outside; ++i) world_->addCollisionObject(placeholders_[i].get(), 0, 0);
    for (std::size_t i = outside; i-- > 0;) world_->removeCollisionObject(placeholders_[i].get());
    warmedObjects_ = wanted;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    TakeOut(body);
    // Its colliders turn static, or join a body above, at the next sync; their shapes are kept for when
    // the body comes back.
    for (Collider* collider : body.colliders_) {
        collider->attached_ = nullptr;
        QueueOwnerLookup(*collider);
    }
    body.colliders_.clear();
    std::erase(bodies_, &body);
    body.transform()->RemoveListener(body);
    if (body.queued_) std::erase(queuedBodies_, &body);
    body.queued_ = false;
    body.world_ = nullptr;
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
    collider.ownerStale_ = false;
    collider.world_ = nullptr;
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
