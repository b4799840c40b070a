#pragma once

#include <string>

#include "app/app_options.h"

namespace Game::App {

// The asset a --view-scene NAME names: "Assets/Game/Scene/NAME.scene", or for a NAME ending in
// ".prefab" "Assets/Game/Entity/NAME"; a NAME that is already an asset path ("Assets/...") stands.
std::string ViewerAssetPath(const std::string& name);

// Loads the scene or prefab of --view-scene into an engine of its own (no game flow runs) and shows it
// through an OrbitCamera: on the file's first camera if it has one, else on a camera of its own; adds
// a light when the file has none. Runs like the game (window or headless, --seconds, --screenshot)
// and returns the process exit code. Throws naming the file when it cannot be loaded.
int RunSceneViewer(const AppOptions& options);

}  // namespace Game::App
