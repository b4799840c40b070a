#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Game::App {

// The level scenes of the asset store at `assetRoot` (the folder holding Game/): the names of the
// files Game/Scene/Level_*.scene without ".scene", in natural order (Level_1_9 before Level_1_10).
// Empty when the folder has none or cannot be read.
std::vector<std::string> LevelSceneNames(const std::filesystem::path& assetRoot);

// Orders text with its runs of digits compared as numbers: "a2" < "a10".
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace Game::App
