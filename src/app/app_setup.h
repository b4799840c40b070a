#pragma once

#include <filesystem>

#include "app/app_options.h"
#include "platform/engine/engine_loop.h"

namespace Game::App {

// The platform facts the command line fixes (data folder, device id, editor mode), before anything
// reads them.
void ApplyPlatformFacts(const AppOptions& options);

// The asset store root (the folder holding Game/): --assets, else the default one. Throws
// std::runtime_error naming where it looked when there is none.
std::filesystem::path AssetRoot(const AppOptions& options);

// The engine settings of a run: the options' seed and the size of the screen it draws to (pixels).
rt::EngineConfig MakeEngineConfig(const AppOptions& options, int screenWidth, int screenHeight);

// Makes every component class of the runtime and the game nameable in scene and prefab files.
// Calling again does nothing.
void RegisterAllComponentTypes();

}  // namespace Game::App
