/*
 * Turns the command line into a filled AppOptions or an exit code. Each option is bound to its
 * field together with a validator, so a value is checked by itself while CLI11 parses. What
 * depends on several options or on the asset store is checked afterwards, once every field has its
 * final value. Both stages report by throwing, and ParseOptions alone turns the exceptions into a
 * line of text and a code.
 */
#include "app/app_options.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "app/app_setup.h"
#include "app/level_play/level_scenes.h"
#include "app/option_validators.h"
#include "app/scene_viewer.h"
#include "app/usage_error.h"
#include "platform/app_facts/application.h"
#include "platform/framework/asset_store.h"

namespace Game::App {

namespace {

// CLI11 keeps references to the fields bound here and writes to them during the parse, so
// `options` must live at least as long as `cli` is used. The defaults are set before the first
// option is added because CLI11 copies them into each option at that moment; options added earlier
// would miss the policy.
void DefineOptions(CLI::App& cli, AppOptions& options) {
    // A repeated option takes its last value, as most programs do.
    cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    cli.set_version_flag("--version", fmt::format("busgame {0}", rt::Application::version()),
                         "Print the program's version and exit");

    // Zero is what separates the two: `--seconds 0` is refused, while `--at 0` and `--utc-start 0`
    // are accepted. A NaN fails both comparisons.
    const auto seconds = [](double s) { return s > 0; };
    const auto notNegative = [](double s) { return s >= 0; };
    cli.add_flag("--headless", options.headless, "Run without a window, on a simulated clock");
    cli.add_option("--seconds", options.seconds, "Stop after this many simulated seconds")
        ->type_name("S")
        ->check(NumberWhere("must be a positive number of seconds", seconds));
    // Both ends of the range are allowed. capture_default_str reads the field as it stands now, so
    // the help shows the initialiser from AppOptions and the number is not repeated here.
    cli.add_option("--frame-dt", options.frameDelta,
                   "Frame length of a headless or screenshot run, in seconds")
        ->type_name("S")
        ->check(NumberWhere("must be a number of seconds from 0.0001 to 1",
                            [](double s) { return s >= 1e-4 && s <= 1.0; }))
        ->capture_default_str();
    // The upper bound is the largest value the 32-bit seed field can hold.
    cli.add_option("--seed", options.seed, "Seed of the game's random generator")
        ->type_name("N")
        ->check(WholeNumberFrom("must be a whole number from 0 to 4294967295", 0, 4294967295LL))
        ->capture_default_str();
    // The field is optional, so a given 0 (the start of 1970) stays distinct from the option being
    // absent.
    cli.add_option("--utc-start", options.utcStart,
                   "Fix the game's UTC clock at T (seconds since 1970) plus the simulated seconds")
        ->type_name("T")
        ->check(NumberWhere("must be a number of seconds since 1970, 0 or more", notNegative));
    cli.add_option(
           "--log-level", options.logLevel,
           "Console log level: trace, debug, info, warn, error or off (player.log takes debug and up)")
        ->type_name("L")
        ->check(OneOf({"trace", "debug", "info", "warn", "error", "off"}))
        ->capture_default_str();
    cli.add_option("--assets", options.assetsDir, "Folder holding the asset store (its Game/ folder)")
        ->type_name("DIR")
        ->check(ExistingFolder());
    cli.add_option("--data-dir", options.dataDir, "Folder for the save file and logs (created if missing)")
        ->type_name("DIR")
        ->check(FolderOrNothing());
    cli.add_option("--device-id", options.deviceId,
                   "Device identifier to use instead of this machine's (tests)")
        ->type_name("ID");
    cli.add_flag("--editor-mode", options.editorMode, "Write the save as plain JSON text (developers)");
    cli.add_flag("--no-analytics", options.noAnalytics,
                 "Send no analytics events (DO_NOT_TRACK=1 does the same)");

    // `value` refers to the caller's field, not to a local of the lambda, so the binding is still
    // valid when the parse runs after this call has returned.
    const auto pixels = [&](const char* name, int& value, const char* help) {
        cli.add_option(name, value, help)
            ->type_name("PX")
            ->check(WholeNumberFrom("must be a whole number of pixels from 16 to 8192", 16, 8192))
            ->capture_default_str();
    };
    pixels("--width", options.width, "Window width, or the width of an off-screen image (pixels)");
    pixels("--height", options.height, "Window height, or the height of an off-screen image (pixels)");
    // The pointer is kept so that --at can name this option as its prerequisite.
    CLI::Option* screenshot = cli.add_option("--screenshot", options.screenshot,
                                             "Write the frame at --at seconds to this PNG, then exit")
                                  ->type_name("FILE")
                                  ->check(InExistingFolder());
    // Given without --screenshot, this is an error from the parser, so the time is never silently
    // ignored.
    cli.add_option("--at", options.screenshotAt, "Simulated second of the --screenshot frame")
        ->type_name("S")
        ->check(NumberWhere("must be a number of seconds, 0 or more", notNegative))
        ->needs(screenshot)
        ->capture_default_str();
    // Kept for the excludes() calls below. CLI11 records an exclusion on both options, so the
    // order on the command line does not matter.
    CLI::Option* viewScene = cli.add_option("--view-scene", options.viewScene,
                                            "Look at Assets/Game/Scene/NAME.scene (or "
                                            "Assets/Game/Entity/NAME when it ends in .prefab): drag to "
                                            "orbit, wheel to zoom")
                                 ->type_name("NAME")
                                 ->check(NotEmpty("scene"));

    cli.add_option("--play-level", options.playLevel,
                                            "Start at this level scene (e.g. Level_1_3): the saved position moves there; "
                                            "the run ends after its settlement unless --levels says otherwise")
                                 ->type_name("NAME")
                                 ->check(NotEmpty("level scene"))
                                 ->excludes(viewScene);
    // Kept so that --input can exclude it: a run takes its touches from the timeline or from the
    // autopilot, not from both.
    CLI::Option* autopilot =
        cli.add_flag("--autopilot", options.autopilot, "Let the autopilot play: it starts each race, drives and presses the "
                     "settlement button");
    cli.add_option(
           "--input", options.inputFile,
           "Replay this touch timeline (lines 'down T' / 'up T', T in simulated "
           "seconds, optionally 'down T X Y' / 'up T X Y' in window pixels from the top-left corner, else the "
           "centre; '#' comments)")
        ->type_name("FILE")
        ->check(TouchTimelineFile())
        ->excludes(autopilot);
    // Zero is refused, so when the field is set it is at least 1.
    cli.add_option("--levels", options.levels, "End the run after N settlements (1 with --play-level)")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--benchmark", options.benchmark,
                 "Print one JSON line at the end with the wall-clock figures (in a window, with vsync off): "
                 "frames, frame "
                 "ms p50/p95/p99, fixed steps, step us p99, heap allocations per steady frame (race frames "
                 "from 2 s after the race starts until its outcome; levels load between races), peak RSS, "
                 "the results")
        ->excludes(viewScene);
    // The actions are registered by the game's start-up, so an unknown name is only found then.
    cli.add_option("--console", options.consoleAction,
                   "Run headless, do the debug console action ACTION (清空存档: clear the save) once the "
                   "first level has loaded, and end")
        ->type_name("ACTION")
        ->check(CLI::Validator(
            [](const std::string& name) { return std::string(name.empty() ? "must name an action" : ""); },
            "ACTION"))
        ->each([&options](const std::string&) { options.headless = true; })
        ->excludes(viewScene);
}

// CLI11's own message, made one line that names the option.
std::string UsageLine(const CLI::ParseError& e) {
    const std::string what = e.what();
    // The option's name is whatever precedes the first colon: in the example below the colon is at
    // index 9, which leaves "--seconds" and gives "--seconds: needs a value". With no colon, find
    // returns npos and substr keeps the whole message.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
        // "--seconds: 1 required S missing": the value was left out.
        return fmt::format("{0}: needs a value", what.substr(0, what.find(':')));
    }
    // Raised for words that match no option, where the list of options is the useful hint.
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr)
        return what + " (busgame --help lists the options)";
    return what;
}

// The checks that need the asset store: a level or scene to show must be in it. A missing store
// throws std::runtime_error naming where it looked.
void CheckNamedAssets(const AppOptions& options) {
    // Leaves before the store is looked up, so a run that names no level or scene passes the parse
    // even when there is no store.
    if (options.playLevel.empty() && options.viewScene.empty()) return;
    const std::filesystem::path root = AssetRoot(options);
    if (!options.playLevel.empty()) {
        const std::vector<std::string> levels = LevelSceneNames(root);
        // Returning here skips no check: --play-level and --view-scene exclude each other, so
        // there is no scene name left to look up.
        if (std::find(levels.begin(), levels.end(), options.playLevel) != levels.end()) return;
        // Has its own message because joining an empty list would end the other one after "the
        // levels are".
        if (levels.empty()) {
            throw UsageError(fmt::format("--play-level: no level {0}; the asset store {1} has no levels",
                                         options.playLevel, root.string()));
        }
        throw UsageError(fmt::format("--play-level: no level {0}; the levels are {1}", options.playLevel,
                                     fmt::join(levels, ", ")));
    }
    const std::string asset = ViewerAssetPath(options.viewScene);
    bool exists = false;
    try {
        // A name the store rejects as a path is the user's mistake, so it is rethrown as a usage
        // error that names the option.
        exists = rt::AssetStore(root).Exists(asset);
    } catch (const rt::AssetPathError& e) {
        throw UsageError(fmt::format("--view-scene: {0}", e.what()));
    }
    if (!exists)
        throw UsageError(fmt::format("--view-scene: no {0} in the asset store {1}", asset, root.string()));
}

// What the options mean together, once each is valid by itself.
void CheckOptions(const AppOptions& options) {
    CheckNamedAssets(options);
    // --console has already set `headless` through its each() callback, and its action counts as
    // an end, so it passes without further options.
    if (options.headless) RequireAnEndWithoutWindow(options, "--headless: nothing would end this run");
    // Equal times are accepted: `--at 3 --seconds 3` passes, `--at 5 --seconds 3` is refused.
    if (!options.screenshot.empty() && options.seconds && options.screenshotAt > *options.seconds) {
        throw UsageError(
            fmt::format("--at {0} is after --seconds {1}: the run would end before the screenshot",
                        options.screenshotAt, *options.seconds));
    }
}

}  // namespace

// The fields are written as the parse proceeds, so after a returned code `options` may be only
// partly filled and should not be used to start a run.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options, std::ostream& out,
                                std::ostream& err) {
    CLI::App cli{"Bus Game: hold to drive the bus along the road, lift to brake, serve every stop."};
    DefineOptions(cli, options);
    try {
        // The order of the handlers below matters: CLI::ParseError derives from
        // std::runtime_error, so with the general handler first a mistyped option, and even
        // --help, would leave with 1.
        cli.parse(argc, argv);
        CheckOptions(options);
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help and --version by throwing, with the success code; cli.exit
        // prints their text and returns 0.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return cli.exit(e, out, err);
        err << "busgame: " << UsageLine(e) << std::endl;
        return 2;
    } catch (const UsageError& e) {
        err << "busgame: " << e.what() << std::endl;
        return 2;
    } catch (const std::runtime_error& e) {
        err << "busgame: " << e.what() << std::endl;
        return 1;
    }
    return std::nullopt;
}

// --seconds and --screenshot end any run, so they are tested first; the other ends count only when
// the game is played.
void RequireAnEndWithoutWindow(const AppOptions& options, std::string_view headlessBecause) {
    if (options.seconds || !options.screenshot.empty()) return;
    // `--headless --view-scene X --levels 2` is refused here: the parser allows the pair, but the
    // viewer reaches no settlements that could end the run.
    if (!options.viewScene.empty()) {
        throw UsageError(fmt::format("{0}; add --seconds S or --screenshot FILE", headlessBecause));
    }
    if (!options.playLevel.empty() || options.levels || !options.consoleAction.empty()) return;
    throw UsageError(fmt::format("{0}; add --seconds S, --levels N, --play-level NAME or --screenshot FILE",
                                 headlessBecause));
}

}  // namespace Game::App
