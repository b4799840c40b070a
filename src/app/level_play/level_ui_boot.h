#pragma once

#include <filesystem>

namespace Game::App {

// Prefabs are built synchronously, so their sprites are read straight from the asset store at
// `assetRoot` rather than through the resource manager's later-frame loads: a name without "Assets/"
// is a UI sprite name ("Coin" -> "Assets/Game/UI/Sprites/Coin.png"), each decoded once and shared
// from then on. Replaces the loader installed before.
void InstallSpriteLoader(const std::filesystem::path& assetRoot);

// What the level's forms need, until the game's start-up flow does it: the sprite loader above over
// the resource manager's store and the display face as the labels' default font (both set afresh, so
// a run after a reset finds them), then the UI camera's event system, the UI groups "1" to "7" with
// those depths and the UI system, each left alone when it exists already. Needs the framework root
// to have started; throws GameLogicException without a UICamera.
void BootLevelUi();

}  // namespace Game::App
