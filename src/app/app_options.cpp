#include "app/app_options.h"

#include <CLI/CLI.hpp>

namespace Game::App {

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options) {
    CLI::App cli{"Bus Game: hold to drive the bus along the road, lift to brake, serve every stop."};
    cli.add_flag("--headless", options.headless, "Run without a window, on a simulated clock");
    cli.add_option("--seconds", options.seconds, "Stop after this many simulated seconds")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frame-dt", options.frameDelta, "Frame length of a headless run, in seconds")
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
    cli.add_option("--device-id", options.deviceId, "Device identifier to use instead of this machine's (tests)");
    cli.add_flag("--editor-mode", options.editorMode, "Write the save as plain JSON text (developers)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

}  // namespace Game::App
