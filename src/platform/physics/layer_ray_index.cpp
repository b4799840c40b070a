/*
 * Keeps a list of objects for each layer and casts a ray straight at them when the ray's layers
 * hold few. Add and Remove must be given the same layers for an object, or a stale pointer stays
 * in a list. RayTest counts first, so a refusal leaves the callback untouched and the caller can
 * use another path.
 */
#include "platform/physics/layer_ray_index.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <bit>

namespace rt {

namespace {

int LowestLayer(unsigned layers) {
    return std::countr_zero(layers);
}

}  // namespace

LayerRayIndex::LayerRayIndex() {
    for (std::vector<btCollisionObject*>& objects : objects_) objects.reserve(16);
}

void LayerRayIndex::Add(btCollisionObject& object, int layers) {
    // Clearing the lowest set bit on each pass visits just the layers present: 0x300 gives layer
    // 8, then 9.
    for (unsigned bits = static_cast<unsigned>(layers); bits != 0; bits &= bits - 1)
        objects_[static_cast<size_t>(LowestLayer(bits))].push_back(&object);
}

void LayerRayIndex::Remove(btCollisionObject& object, int layers) {
    for (unsigned bits = static_cast<unsigned>(layers); bits != 0; bits &= bits - 1)
        std::erase(objects_[static_cast<size_t>(LowestLayer(bits))], &object);
}

bool LayerRayIndex::RayTest(const btVector3& from, const btVector3& to, int layerMask,
                            btCollisionWorld::RayResultCallback& callback) const {
    const unsigned mask = static_cast<unsigned>(layerMask);
    // An object on two of the ray's layers counts twice here, so the limit can be reached with
    // fewer than nine distinct objects.
    size_t count = 0;
    for (unsigned bits = mask; bits != 0; bits &= bits - 1) {
        count += objects_[static_cast<size_t>(LowestLayer(bits))].size();
        if (count > kMaxDirectObjects) return false;
    }

    // The ray as btCollisionWorld::rayTest sets it up for its broadphase walk.
    const btVector3 direction = (to - from).normalized();
    btVector3 inverse;
    // A zero component would divide by zero; the large value stands in for infinity in the box
    // test.
    for (int i = 0; i < 3; ++i) inverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
    unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
    const btScalar lambdaMax = direction.dot(to - from);
    btTransform fromPose = btTransform::getIdentity();
    fromPose.setOrigin(from);
    btTransform toPose = btTransform::getIdentity();
    toPose.setOrigin(to);

    unsigned walked = 0;  // layers whose objects were tested already
    for (unsigned bits = mask; bits != 0; bits &= bits - 1) {
        const int layer = LowestLayer(bits);
        for (btCollisionObject* object : objects_[static_cast<size_t>(layer)]) {
            if (callback.m_closestHitFraction == 0) return true;  // nothing can be closer
            // Reading the proxy's leaf relies on the object being in a world whose broadphase is a
            // btDbvtBroadphase.
            auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
            // An object on layers 8 and 10 is tested under 8 and skipped under 10, so the callback
            // does not get it twice.
            if ((static_cast<unsigned>(proxy->m_collisionFilterGroup) & walked) != 0) continue;
            if (!callback.needsCollision(proxy)) continue;
            btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
            btScalar tmin = 1;
            if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                            object->getWorldTransform(), callback);
        }
        walked |= static_cast<unsigned>(LayerBit(layer));
    }
    return true;
}

}  // namespace rt
