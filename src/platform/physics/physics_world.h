#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/contact_reporter.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;
class btRigidBody;

namespace rt {

class Collider;
class Engine;
class LayerRayIndex;
class Rigidbody;
class Transform;
struct RaycastHit;

// The physics of one running game, over a Bullet world. Gravity is (0, -9.81, 0) m/s^2. Each fixed step
// it takes one Bullet step of Time::fixedDeltaTime() (no substeps, no interpolation) in
// FramePhase::PhysicsStep and delivers the contact starts of that step in FramePhase::PhysicsContacts.
// Made on first use for the running engine and destroyed with it (it lives in its step hook).
//
// Between steps the transforms are the truth: before every step and every query the world picks up the
// transforms written since the last sync, so a query right after a transform write sees the new pose.
// Bodies and colliders listen to their transforms: a write (or a layer change) puts them on a list, and
// a sync visits only that list, in registration order, so objects that did not move cost nothing and
// later syncs of the same step (one per wheel's ray batch, then the step's) find the list empty.
// A collider that moved only with its body costs a version and scale check, the body one teleport: its
// Bullet pose and box, which the step then leaves alone for a kinematic body. After a step, awake
// dynamic bodies write their poses to their transforms.
// Changes of a body's make-up (kinematic switch, mass, centre of mass, colliders, their layers) take the
// body out of the Bullet world at once and put it back, rebuilt, at the next sync: Bullet only accepts
// such changes on bodies outside the world.
class PhysicsWorld {
public:
    static constexpr float kGravity = -9.81f;
    // Rays longer than this (m) are cut to it; Bullet needs finite end points.
    static constexpr float kMaxRayDistance = 1.0e5f;

    // The running engine's world, made on first use; null when no engine runs.
    static PhysicsWorld* Get();

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // Brings the Bullet world up to date with transforms, layers, the layer matrix and component settings.
    void SyncTransforms();

    // Queries on the world as last synced (the Physics functions sync first). The first hit only; rays
    // see the layers in `layerMask` whatever those layers collide with.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 RaycastHit& hit) const;
    // Appends each collider overlapping the box once.
    void OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                    int layerMask, std::vector<Collider*>& results) const;

    // The layer matrix changed: bodies and static colliders are filtered again at the next sync.
    void MarkFiltersDirty() { filtersDirty_ = true; }

    // Physics steps taken since the world was made.
    std::int64_t stepCount() const { return stepCount_; }

    // What a Bullet object stands for (the contact reporter and the queries use these): its body, its
    // static collider, or the collider of its compound child `childIndex` (the static collider itself
    // for a static object).
    static Rigidbody* BodyOf(const btCollisionObject* object);
    static Collider* StaticColliderOf(const btCollisionObject* object);
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    // Velocity of the body's material at a world point just before the last step (m/s).
    static Vector3 PointVelocityBeforeStep(const Rigidbody& body, const Vector3& worldPoint);

private:
    friend class Rigidbody;
    friend class Collider;

    explicit PhysicsWorld(Engine& engine);

    void Step(float deltaTime);
    void WriteBack(Rigidbody& body);

    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // Puts a registered body or collider on the list the next sync visits (once, however often asked).
    void Queue(Rigidbody& body);
    void Queue(Collider& collider);
    // Queues a collider to look for its owning body again at the next sync: one under a body that came
    // (its whole subtree, for the second form), or one of a body that went.
    void QueueOwnerLookup(Collider& collider);
    void QueueOwnerLookups(const Transform& subtree);
    void SyncQueued();

    // Whether nothing of a queued collider changed since its last sync (it may have moved and back).
    static bool UpToDate(const Collider& collider);
    // Brings one collider up to date; called when it is not, or when its owner is looked up again.
    void SyncCollider(Collider& collider, bool resolveOwner);
    // Whether a moved collider moved only with its body, so nothing of it needs syncing.
    static bool MovedWithBody(const Collider& collider);
    void SyncBody(Rigidbody& body);
    void SyncStatic(Collider& collider, bool rebuild);
    // Builds the collider's shape unless the one it has fits (same values and scale, static or on a body).
    void EnsureShape(Collider& collider, bool onBody);
    void RebuildBody(Rigidbody& body);
    // Puts the body where its transform is. `asMotion` (kinematic only): the next step derives the
    // body's velocity from the move instead of treating it as a jump.
    void Teleport(Rigidbody& body, bool asMotion = false);
    // A kinematic body's broadphase box after a move, kept loose (see kMoverBoxSlack).
    void UpdateMoverBox(btRigidBody& body);
    void RefilterAll();
    Rigidbody* FindOwner(const Transform& transform) const;
    void Attach(Collider& collider, Rigidbody* owner);

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Out of the Bullet world with an empty compound, to be rebuilt at the next sync.
    void TakeOut(Rigidbody& body);
    void WarmBroadphase();
    void AddStatic(Collider& collider, int layer);
    void RemoveStatic(Collider& collider);

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;  // outlives the world that calls it
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<LayerRayIndex> rayIndex_;  // the objects in world_, by layer
    ContactReporter contacts_;

    std::vector<Rigidbody*> bodies_;    // active and enabled, in registration order
    std::vector<Collider*> colliders_;  // the same
    std::vector<Rigidbody*> queuedBodies_;
    std::vector<Collider*> queuedColliders_;
    std::uint64_t nextSyncOrder_ = 0;
    std::vector<float> massScratch_;  // RebuildBody's per-collider masses
    // WarmBroadphase's stand-ins and the most objects the world has been warmed for.
    std::unique_ptr<btCollisionShape> placeholderShape_;
    std::vector<std::unique_ptr<btCollisionObject>> placeholders_;
    std::size_t warmedObjects_ = 0;
    bool filtersDirty_ = false;
    float dampingStep_ = 0;  // the step length the bodies' damping was computed for
    std::int64_t stepCount_ = 0;
};

}  // namespace rt
