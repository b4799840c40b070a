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
    double endSeconds = 0;         // the engine's unscaled clock when the loop stopped
    bool stoppedBySignal = false;  // SIGINT, SIGTERM or SIGHUP
    bool screenshotWritten = false;
};

// From now on SIGINT, SIGTERM and SIGHUP end the run loop in order instead of killing the process. Call
// before the window opens, so SDL leaves them to us.
void CatchQuitSignals();

// Runs frames until the engine is asked to quit, a quit signal arrives, --seconds have passed or the
// --screenshot frame is written (it is written before that frame is shown). In a window each frame's
// delta is the wall time since the last one (capped, so a stall does not become one huge step);
// headless, and whenever a screenshot is asked for, it is --frame-dt, so runs are reproducible.
// Throws what the screenshot throws.
RunResult RunFrames(rt::Engine& engine, RenderSurface& surface, const AppOptions& options);

// Throws std::runtime_error naming the file when --screenshot was asked for and the run ended before
// its frame (the level finished, the window closed, a signal): "screenshot shot.png not written: the
// run ended at 27.97 s, before --at 40". Call after the run has shut down in order.
void RequireScreenshotWritten(const RunResult& run, const AppOptions& options);

}  // namespace Game::App
