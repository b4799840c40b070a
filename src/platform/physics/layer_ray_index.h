#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <array>
#include <vector>

#include "platform/physics/physics_layers.h"

namespace rt {

// The objects of a Bullet world by layer (a body is on each of its colliders' layers), so that a ray
// whose layers hold only a few objects tests those one by one instead of walking both broadphase trees:
// the wheel rays see the ground layer only, however much traffic and scenery the world holds.
// Kept by the physics world as objects enter and leave the Bullet world; no allocation once warm.
class LayerRayIndex {
public:
    // Up to this many objects on a ray's layers, testing each one's broadphase box beats the tree walk.
    static constexpr size_t kMaxDirectObjects = 8;

    LayerRayIndex();

    // `layers`: the object's broadphase group, as it was added to (or is still in) the Bullet world.
    void Add(btCollisionObject& object, int layers);
    void Remove(btCollisionObject& object, int layers);

    // Casts the ray at the objects on the layers of `layerMask` when they are few and returns true;
    // false, having done nothing, when they are not. The candidates are the ones Bullet's broadphase
    // ray walk would pass on (the same ray-box test on the same broadphase boxes), each tested once.
    bool RayTest(const btVector3& from, const btVector3& to, int layerMask,
                 btCollisionWorld::RayResultCallback& callback) const;

private:
    std::array<std::vector<btCollisionObject*>, kLayerCount> objects_;
};

}  // namespace rt
