#pragma once

// What the physics world's sources share about the Bullet objects it keeps; physics sources only.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_layers.h"

namespace rt::physics_world {

// A Bullet object's user index says what its user pointer is.
inline constexpr int kBodyTag = 1;
inline constexpr int kStaticColliderTag = 2;

inline int ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount ? layer : Layers::Default;
}

inline bool InWorld(const btCollisionObject& object) {
    return object.getBroadphaseHandle() != nullptr;
}

}  // namespace rt::physics_world
