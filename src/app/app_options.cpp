#include "app/app_options.h"

#include <CLI/CLI.hpp>

namespace Game::App {

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options) {
    CLI::App cli{"Bus Game: hold to drive the bus along the road, lift to brake, serve every stop."};
    cli.add_flag("--headless", options.headless, "Run without a window, on a simulated clock");
    cli.add_option("--seconds", options.seconds, "Stop after this many simulated seconds")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frame-dt", options.frameDelta,
                   "Frame length of a headless or screenshot run, in seconds")
        ->check(CLI::Range(1e-4, 1.0))
        ->capture_default_str();
    cli.add_option("--seed", options.seed, "Seed of the game's random generator")->capture_default_str();
    cli.add_option("--utc-start", options.utcStart,
                   "Fix the game's UTC clock at T (seconds since 1970) plus the simulated seconds")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--log-level", options.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}))
        ->capture_default_str();
    cli.add_option("--assets", options.assetsDir, "Folder holding the asset store (its Game/ folder)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", options.dataDir, "Folder for the save file and logs (created if missing)");
    cli.add_option("--device-id", options.deviceId,
                   "Device identifier to use instead of this machine's (tests)");
    cli.add_flag("--editor-mode", options.editorMode, "Write the save as plain JSON text (developers)");
    cli.add_flag("--no-analytics", options.noAnalytics,
                 "Send no analytics events (DO_NOT_TRACK=1 does the same)");

    cli.add_option("--width", options.width, "Window width, or the width of an off-screen image (pixels)")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();
    cli.add_option("--height", options.height, "Window height, or the height of an off-screen image (pixels)")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();
    CLI::Option* screenshot = cli.add_option("--screenshot", options.screenshot,
                                             "Write the frame at --at seconds to this PNG, then exit");
    cli.add_option("--at", options.screenshotAt, "Simulated second of the --screenshot frame")
        ->check(CLI::NonNegativeNumber)
        ->needs(screenshot)
        ->capture_default_str();
    CLI::Option* viewScene = cli.add_option(
        "--view-scene", options.viewScene,
        "Look at Assets/Game/Scene/NAME.scene (or Assets/Game/Entity/NAME when it ends in .prefab): drag to "
        "orbit, wheel to zoom");

    CLI::Option* playLevel = cli.add_option("--play-level", options.playLevel,
                                            "Play this level scene (e.g. Level_1_3) and exit when it ends")
                                 ->excludes(viewScene);
    CLI::Option* autopilot =
        cli.add_flag("--autopilot", options.autopilot, "Let the autopilot drive the --play-level level")
            ->needs(playLevel);
    cli.add_option(
           "--input", options.inputFile,
           "Replay this touch timeline in the --play-level level (lines 'down T' / 'up T', T in simulated "
           "seconds; '#' comments)")
        ->check(CLI::ExistingFile)
        ->needs(playLevel)
        ->excludes(autopilot);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

}  // namespace Game::App
