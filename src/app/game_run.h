#pragma once

#include "app/app_options.h"

namespace Game::App {

// Runs the game: in a window on the wall clock, or headless on the simulated clock, until the player
// quits, the asked time has passed, the screenshot is written or a quit signal arrives; with --levels
// (or --play-level), until that many settlements are done. Then shuts down in order (which writes the
// save) and prints a one-line summary; with --benchmark, then the run's figures as one JSON line
// (BenchmarkRecorder). Returns the process exit code; throws std::runtime_error naming the file when
// the screenshot asked for was not written, or naming --console when its action did not run, and
// UsageError when there is no window and nothing would end the run. The platform facts
// (ApplyPlatformFacts) are fixed before.
int RunGame(const AppOptions& options);

}  // namespace Game::App
