#pragma once

#include <cstdint>

#include "app/app_options.h"

namespace rt {
class Engine;
}

namespace Game::App {

class RenderSurface;

struct RunResult {
    std::int64_t frames = 0;
    bool stoppedBySignal = false;  // SIGINT or SIGTERM
};

// From now on SIGINT and SIGTERM end the run loop in order instead of killing the process. Call before
// the window opens, so SDL leaves them to us.
void CatchQuitSignals();

// Runs frames until the engine is asked to quit, a quit signal arrives, --seconds have passed or the
// --screenshot frame is written (it is written before that frame is shown). In a window each frame's
// delta is the wall time since the last one (capped, so a stall does not become one huge step);
// headless, and whenever a screenshot is asked for, it is --frame-dt, so runs are reproducible.
// Throws what the screenshot throws.
RunResult RunFrames(rt::Engine& engine, RenderSurface& surface, const AppOptions& options);

}  // namespace Game::App
