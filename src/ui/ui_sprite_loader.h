#pragma once

#include <filesystem>

namespace Game {

// Prefabs are built synchronously, so the sprites their images name are read straight from the asset
// store at `assetRoot` (the folder holding "Game/") rather than through the resource manager's
// later-frame loads: a name without "Assets/" is a UI sprite name ("Coin" ->
// "Assets/Game/UI/Sprites/Coin.png", with its slicing sidecar), each decoded once and shared from then
// on. A name with no sprite fails the load that names it. Replaces the loader installed before; undo
// with rt::Image::SetSpriteLoader({}).
void InstallUiSpriteLoader(const std::filesystem::path& assetRoot);

}  // namespace Game
