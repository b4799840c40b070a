#include "app/game_run.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/app_setup.h"
#include "app/benchmark_recorder.h"
#include "app/console_run.h"
#include "app/launch_scene.h"
#include "app/level_play/play_session.h"
#include "app/render_surface.h"
#include "app/run_loop.h"
#include "core/common_utility.h"
#include "platform/engine.h"
#include "procedure/game_procedure.h"

namespace Game::App {

namespace {

// Where the game stands, for the summary line.
std::string RunningNodeName() {
    VisualProcedure::ProcedureNodeBase* node = VisualProcedure::GameProcedure::RunningNode();
    if (node == nullptr) return "none";
    return fmt::format("{0} (id {1})", rt::DottedTypeName(typeid(*node)), node->ID());
}

}  // namespace

int RunGame(const AppOptions& options) {
    CatchQuitSignals();
    const std::filesystem::path assetRoot = AssetRoot(options);
    // The surface outlives the engine: the GL backend needs its context until the pipeline goes.
    std::unique_ptr<RenderSurface> surface = RenderSurface::Open(options);

    rt::Engine engine(MakeEngineConfig(options, surface->width(), surface->height()));
    surface->Attach(engine);
    CommonUtility::SetUtcStart(options.utcStart);
    BuildLaunchScene(engine, assetRoot);

    RunResult run;
    std::unique_ptr<PlaySession> level;
    std::unique_ptr<BenchmarkRecorder> benchmark;
    std::unique_ptr<ConsoleRun> console;
    try {
        level = StartPlay(options, engine, surface->windowed());
        if (options.benchmark) benchmark = std::make_unique<BenchmarkRecorder>(engine, *level);
        console = StartConsoleRun(options, engine);
        run = RunFrames(engine, *surface, options);
        if (benchmark) benchmark->Stop();
    } catch (...) {
        // A bad level or a screenshot that cannot be written still ends the run in order.
        engine.Shutdown();
        surface->Detach();
        throw;
    }

    std::string node = RunningNodeName();
    engine.Shutdown();
    surface->Detach();
    const int exitCode = level->exitCode();
    const std::string failure = level->failure();
    level.reset();
    fmt::print("{0} run ended: {1} frames, {2:.2f} s {3}, procedure node {4}{5}\n",
               surface->windowed() ? "window" : "headless", run.frames, engine.clock().unscaledTime,
               surface->windowed() && options.screenshot.empty() ? "played" : "simulated", node,
               run.stoppedBySignal ? ", stopped by signal" : "");
    RequireScreenshotWritten(run, options);
    if (benchmark) fmt::print("{0}\n", benchmark->Report());
    if (console) console->RequireRan();
    // The failed step's message is the run's last word on stderr (main prints it).
    if (exitCode != 0 && !failure.empty()) throw std::runtime_error(failure);
    return exitCode;
}

}  // namespace Game::App
