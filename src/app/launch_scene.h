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
// ProcedureLaunch, which starts the runner at the flow map's entrance. Beside the spine, the
// "UICamera" object: a camera drawing with renderer 1 (the UI renderer), a base camera over black until
// the main camera stacks it over its image as an overlay, and the game's UICamera beside it. When a
// render pipeline is installed, the UI renderer gets the UICameraRenderFeature, which copies the main
// camera's reduced-size image under the forms. Forms need it in every run, headless ones included.
// Then the program's boot (BootGame). The game's start-up runs from the first frame on.
rt::Scene* BuildLaunchScene(rt::Engine& engine, const std::filesystem::path& assetRoot);

}  // namespace Game::App
