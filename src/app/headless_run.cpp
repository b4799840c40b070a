#include "app/headless_run.h"

#include <fmt/format.h>

#include <csignal>

#include "app/launch_scene.h"
#include "core/common_utility.h"
#include "platform/engine.h"
#include "procedure/game_procedure.h"

namespace Game::App {

namespace {

volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int) { quitSignal = 1; }

// Where the game stands, for the summary line.
std::string RunningNodeName() {
    VisualProcedure::ProcedureNodeBase* node = VisualProcedure::GameProcedure::RunningNode();
    if (node == nullptr) return "none";
    return fmt::format("{0} (id {1})", rt::DottedTypeName(typeid(*node)), node->ID());
}

}  // namespace

int RunHeadless(const AppOptions& options) {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);

    rt::EngineConfig config;
    config.seed = options.seed;
    rt::Engine engine(config);
    CommonUtility::SetUtcStart(options.utcStart);
    BuildLaunchScene(engine);

    std::int64_t frames = 0;
    const double frameDelta = options.frameDelta;
    while (quitSignal == 0 && !engine.quitRequested()) {
        if (options.seconds && engine.clock().unscaledTime + frameDelta * 0.5 > *options.seconds) break;
        engine.Frame(frameDelta);
        ++frames;
    }

    std::string node = RunningNodeName();
    engine.Shutdown();
    fmt::print("headless run ended: {0} frames, {1:.2f} s simulated, procedure node {2}{3}\n", frames,
               engine.clock().unscaledTime, node, quitSignal != 0 ? ", stopped by signal" : "");
    return 0;
}

}  // namespace Game::App
