#pragma once

#include "app/app_options.h"

namespace Game::App {

// Runs the game without a window on the simulated clock until the asked time has passed or a quit
// is requested (SIGINT, SIGTERM), then shuts down in order and prints a one-line summary.
// Returns the process exit code.
int RunHeadless(const AppOptions& options);

}  // namespace Game::App
