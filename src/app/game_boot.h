#pragma once

#include <filesystem>

namespace Game::App {

// What the program fixes before the game's start-up runs (the first procedure node, one frame after
// the launch scene was built): the component and setting types nameable in files, the physics layer
// matrix, the UI sprite loader over the asset store at `assetRoot`, the display face as the labels'
// default font, and the UI camera's event system. Needs the launch scene (its UICamera); throws
// GameLogicException without one. Calling again does nothing more.
void BootGame(const std::filesystem::path& assetRoot);

// The layer matrix of the game's content: the bus body meets traffic cars only, traffic cars meet
// only the bus, the wheel rays see the ground.
void ApplyGameLayerCollisions();

}  // namespace Game::App
