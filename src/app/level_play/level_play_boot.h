#pragma once

namespace Game::App {

// What a level needs before it can be played, until the game's start-up flow does it: the component
// and setting types, the physics layer matrix, the entity groups ("Bus", "Camera", "Npc", "Car":
// release every 10 s, 5 pooled instances, expire after 60 s, priority 0), the routine system and the
// entity and scene systems. Needs the launch scene's framework root to have started (one frame after it was built).
// Each step leaves alone what exists already, so calling again does nothing.
void BootLevelPlay();

// The layer matrix of the game's content: the bus body meets traffic cars only, traffic cars meet
// only the bus, the wheel rays see the ground.
void ApplyGameLayerCollisions();

}  // namespace Game::App
