#pragma once

#include <filesystem>

namespace rt {
class Engine;
class Scene;
}  // namespace rt

namespace Game::App {

// Builds the launch scene: one spine object carrying the application framework's managers and the
// game's three spine components (application root, system registry, procedure runner). The
// resource manager reads the asset store at `assetRoot`; the procedure manager enters
// ProcedureLaunch, which starts the runner at the flow map's entrance.
rt::Scene* BuildLaunchScene(rt::Engine& engine, const std::filesystem::path& assetRoot);

}  // namespace Game::App
