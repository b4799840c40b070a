/*
 * Drives the game frame by frame with a fixed time step and no window. Platform facts are set
 * before the launch scene is built, and the save system is created before the first frame. The
 * loop ends on a signal, a quit request or the asked time, and then the engine is shut down and
 * the summary printed.
 */
#include "app/headless_run.h"

#include <fmt/format.h>

#include <csignal>

#include "app/launch_scene.h"
#include "core/common_utility.h"
#include "core/system_base.h"
#include "data/save/game_data_system.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/framework/asset_store.h"
#include "procedure/game_procedure.h"

namespace Game::App {

namespace {

// The one thing the signal handler touches, of a type that may be written from a handler. The loop
// reads it between frames, so a frame under way is finished first.
volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int) { quitSignal = 1; }

// Where the game stands, for the summary line.
std::string RunningNodeName() {
    VisualProcedure::ProcedureNodeBase* node = VisualProcedure::GameProcedure::RunningNode();
    if (node == nullptr) return "none";
    return fmt::format("{0} (id {1})", rt::DottedTypeName(typeid(*node)), node->ID());
}

// The platform facts the command line fixes, before anything reads them.
void ApplyPlatformFacts(const AppOptions& options) {
    // An empty folder or an absent device id leaves the platform's own value in place.
    if (!options.dataDir.empty()) rt::Application::SetPersistentDataPath(options.dataDir);
    if (options.deviceId) rt::Application::SetDeviceUniqueIdentifier(*options.deviceId);
    rt::Application::SetEditor(options.editorMode);
}

std::filesystem::path AssetRoot(const AppOptions& options) {
    std::filesystem::path root =
        options.assetsDir.empty() ? rt::AssetStore::FindDefaultRoot() : std::filesystem::path(options.assetsDir);
    // A root counts only if it holds a Game folder, so a mistyped --assets stops the run here and
    // not at the first asset load.
    if (root.empty() || !std::filesystem::is_directory(root / "Game")) {
        throw std::runtime_error(fmt::format("no asset store found (looked for {0}); pass --assets DIR",
                                             root.empty() ? "assets/ beside the program" : (root / "Game").string()));
    }
    return root;
}

}  // namespace

int RunHeadless(const AppOptions& options) {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);

    rt::EngineConfig config;
    config.seed = options.seed;
    rt::Engine engine(config);
    CommonUtility::SetUtcStart(options.utcStart);
    ApplyPlatformFacts(options);
    BuildLaunchScene(engine, AssetRoot(options));
    // The save comes first in start-up: everything after it reads the player's record.
    SystemBase::Create<GameDataSystem>();

    std::int64_t frames = 0;
    const double frameDelta = options.frameDelta;
    while (quitSignal == 0 && !engine.quitRequested()) {
        // Half a frame of slack makes the frame count immune to rounding in the summed clock. With
        // 0.1 s frames and 1 s asked, 0.9 + 0.05 still runs a frame and 1.0 + 0.05 stops, giving
        // 10 frames.
        if (options.seconds && engine.clock().unscaledTime + frameDelta * 0.5 > *options.seconds) break;
        engine.Frame(frameDelta);
        ++frames;
    }

    // Copied before Shutdown, so the summary tells where the game stood while it was still
    // running.
    std::string node = RunningNodeName();
    engine.Shutdown();
    fmt::print("headless run ended: {0} frames, {1:.2f} s simulated, procedure node {2}{3}\n", frames,
               engine.clock().unscaledTime, node, quitSignal != 0 ? ", stopped by signal" : "");
    return 0;
}

}  // namespace Game::App
