/*
 * Casts a fixed list of rays one by one and stores each result at its command's index.
 */
#include "platform/physics/raycast_batch.h"

#include <stdexcept>

#include "platform/physics/physics_world.h"

namespace rt {

Physics::RaycastBatch::RaycastBatch(int size) {
    // Checked before the cast, which would turn a negative size into a huge one.
    if (size < 0) throw std::invalid_argument("RaycastBatch size must not be negative");
    commands_.resize(static_cast<size_t>(size));
    hits_.resize(static_cast<size_t>(size));
}

void Physics::RaycastBatch::Run() {
    PhysicsWorld* world = PhysicsWorld::Get();
    if (world != nullptr) world->SyncTransforms();
    for (size_t i = 0; i < commands_.size(); ++i) {
        const RaycastCommand& c = commands_[i];
        if (world != nullptr) {
            world->Raycast(c.from, c.direction, c.distance, c.layerMask, hits_[i]);  // clears a miss
        } else {
            // Without a world, hits from an earlier run are wiped.
            hits_[i] = RaycastHit{};
        }
    }
}

}  // namespace rt
