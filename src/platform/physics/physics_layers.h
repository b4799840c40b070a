#pragma once

namespace rt {

// Physics layers. A game object's layer (0..31) decides which other layers its colliders meet (see
// Physics::IgnoreLayerCollision) and which queries see it: a layer mask has bit `layer` set for each layer
// a ray or overlap may hit.
inline constexpr int kLayerCount = 32;
inline constexpr int kAllLayers = ~0;

constexpr int LayerBit(int layer) {
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

// The layer numbers the game's scenes and prefabs use. A convention of the content, not something the
// physics runtime depends on: keep it in step with the assets.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int Ground = 8;     // roads and terrain; the only layer the wheel rays see
inline constexpr int Bus = 9;        // the player's bus body; meets traffic cars only
inline constexpr int Car = 10;       // traffic cars
inline constexpr int Npc = 11;       // passengers
inline constexpr int Building = 12;  // buildings, hidden when the camera comes close
}  // namespace Layers

}  // namespace rt
