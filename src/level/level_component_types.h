#pragma once

namespace Game {

// Registers the level's component classes under the type names level scene files use
// ("SceneManager", "BusRoute", "BusTarget"). Called once at launch, before the first level scene
// loads; again does nothing.
void RegisterLevelComponentTypes();

}  // namespace Game
