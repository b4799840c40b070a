#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/raycast_hit.h"

namespace rt {

class Collider;

// The game's entry to the physics world: queries and the layer-collision matrix. Queries first bring the
// world up to date with every transform written so far, and answer nothing when no engine runs.
class Physics {
public:
    class RaycastBatch;

    // Casts a ray from `origin` along `direction` (any length; zero never hits) up to `maxDistance` m and
    // fills `hit` with the first collider on a layer in `layerMask`. A ray starting inside a shape does not
    // hit that shape. Answers whether it hit; a miss leaves `hit` empty.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit);

    // Replaces the contents of `results` with every enabled collider on a layer in `layerMask` that
    // overlaps the box (centre, half extents in m, rotation), each once. Reuse `results` to avoid allocation.
    static void OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                           int layerMask, std::vector<Collider*>& results);

    // The layer-collision matrix, shared by the whole program: colliders whose layers ignore each other pass
    // through each other and never report contacts. Every pair collides until told otherwise. Layers
    // are 0..31; others throw std::invalid_argument.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The layers a collider on `layer` meets, one bit per layer.
    static int LayerCollisionMask(int layer);

    // Test-only: every layer pair collides again. The game never calls it.
    static void ResetForTests();
};

}  // namespace rt
