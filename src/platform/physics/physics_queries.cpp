/*
 * Gives game code static access to the current physics world and holds the table of which layers
 * collide. Queries sync the world first so that they see pending transform changes, and find
 * nothing when there is no world. The table lives outside the world, so layer settings can be made
 * before one exists.
 */
#include "platform/physics/physics_queries.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

#include "platform/physics/physics_world.h"

namespace rt {

namespace {

constexpr std::array<int, kLayerCount> AllLayersCollide() {
    std::array<int, kLayerCount> all{};
    for (int& row : all) row = kAllLayers;
    return all;
}

// Row `layer`: the layers it collides with. Kept symmetric.
constinit std::array<int, kLayerCount> layerMasks = AllLayersCollide();

void CheckLayers(int layer1, int layer2) {
    if (layer1 < 0 || layer1 >= kLayerCount || layer2 < 0 || layer2 >= kLayerCount) {
        throw std::invalid_argument(
            fmt::format("physics layers are numbered 0 to 31, got {0} and {1}", layer1, layer2));
    }
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit) {
    // Reset first, so a miss or an absent world does not leave an earlier hit in the caller's
    // variable.
    hit = RaycastHit{};
    PhysicsWorld* world = PhysicsWorld::Get();
    if (world == nullptr) return false;
    world->SyncTransforms();
    return world->Raycast(origin, direction, maxDistance, layerMask, hit);
}

void Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                         int layerMask, std::vector<Collider*>& results) {
    results.clear();
    PhysicsWorld* world = PhysicsWorld::Get();
    if (world == nullptr) return;
    world->SyncTransforms();
    world->OverlapBox(center, halfExtents, rotation, layerMask, results);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    CheckLayers(layer1, layer2);
    // Besides saving work, this return is what makes the flips below correct: past it, the bit is
    // known to need changing.
    if (GetIgnoreLayerCollision(layer1, layer2) == ignore) return;
    layerMasks[layer1] ^= LayerBit(layer2);
    // Both rows change together: ignoring 9 and 11 clears bit 11 in row 9 and bit 9 in row 11. For
    // a layer against itself a second flip would undo the first.
    if (layer1 != layer2) layerMasks[layer2] ^= LayerBit(layer1);
    if (PhysicsWorld* world = PhysicsWorld::Get()) world->MarkFiltersDirty();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    CheckLayers(layer1, layer2);
    return (layerMasks[layer1] & LayerBit(layer2)) == 0;
}

int Physics::LayerCollisionMask(int layer) {
    CheckLayers(layer, layer);
    return layerMasks[layer];
}

void Physics::ResetForTests() {
    layerMasks = AllLayersCollide();
    // A live world has to be told, as it is after any other change to the table.
    if (PhysicsWorld* world = PhysicsWorld::Get()) world->MarkFiltersDirty();
}

}  // namespace rt
