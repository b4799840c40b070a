#include "app/run_loop.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/render_surface.h"
#include "app/screenshot_capture.h"
#include "platform/engine/engine_loop.h"

namespace Game::App {

namespace {

// Longest wall-clock frame handed to the engine (s): beyond it the game slows down rather than
// leaping (a window dragged, a debugger stop).
constexpr double kMaxWallFrame = 0.1;
// Shortest wall-clock frame (s): where vsync is not honoured (virtual displays, some drivers) the loop
// would otherwise spin thousands of frames a second.
constexpr double kMinWallFrame = 1.0 / 240.0;

volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int) {
    quitSignal = 1;
}

}  // namespace

void CatchQuitSignals() {
    // A closed terminal (SIGHUP) is a quit like any other: the run still ends with its exit save.
    for (const int quit : {SIGINT, SIGTERM, SIGHUP}) std::signal(quit, OnQuitSignal);
}

RunResult RunFrames(rt::Engine& engine, RenderSurface& surface, const AppOptions& options) {
    std::optional<ScreenshotCapture> screenshot;
    if (!options.screenshot.empty()) screenshot.emplace(options.screenshot, options.screenshotAt);
    const bool wallClock = surface.windowed() && !screenshot;

    RunResult result;
    using WallClock = std::chrono::steady_clock;
    WallClock::time_point last = WallClock::now();
    while (quitSignal == 0 && !engine.quitRequested()) {
        double delta = options.frameDelta;
        if (wallClock) {
            WallClock::time_point now = WallClock::now();
            const std::chrono::duration<double> early =
                std::chrono::duration<double>(kMinWallFrame) - (now - last);
            if (result.frames > 0 && early.count() > 0) {
                std::this_thread::sleep_for(early);
                now = WallClock::now();
            }
            // The first frame has no previous one to measure from.
            if (result.frames > 0)
                delta = std::min(std::chrono::duration<double>(now - last).count(), kMaxWallFrame);
            last = now;
        }
        const double end = engine.clock().unscaledTime + delta;
        if (options.seconds && end - delta * 0.5 > *options.seconds) break;
        const bool capture = screenshot && screenshot->IsDue(end, delta);

        engine.Frame(delta);
        ++result.frames;
        if (capture) {
            screenshot->Write();
            result.screenshotWritten = true;
            break;
        }
        surface.Present();
    }
    result.endSeconds = engine.clock().unscaledTime;
    result.stoppedBySignal = quitSignal != 0;
    return result;
}

void RequireScreenshotWritten(const RunResult& run, const AppOptions& options) {
    if (options.screenshot.empty() || run.screenshotWritten) return;
    throw std::runtime_error(fmt::format(
        "screenshot {0} not written: the run {1} at {2:.2f} s, before --at {3}", options.screenshot,
        run.stoppedBySignal ? "was stopped by a signal" : "ended", run.endSeconds, options.screenshotAt));
}

}  // namespace Game::App
