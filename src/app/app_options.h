#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace Game::App {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::optional<double> seconds;   // stop after this much simulated time
    double frameDelta = 1.0 / 60.0;  // frame length of a headless or screenshot run (s)
    std::uint32_t seed = 20260101u;
    std::optional<double> utcStart;  // fixes UtcNow at this value plus the simulated seconds
    std::string logLevel = "info";
    std::string assetsDir;  // empty: beside the program, else the source tree's assets/
    std::string dataDir;    // empty: the player's data folder
    std::optional<std::string> deviceId;
    bool editorMode = false;   // plain-text save, as inside the authoring editor
    bool noAnalytics = false;  // no analytics.jsonl lines for this run

    int width = 540;  // window size (window coordinates), or the off-screen image (px)
    int height = 960;
    std::string screenshot;     // empty: none; else the PNG to write at screenshotAt, then exit
    double screenshotAt = 0.0;  // simulated seconds from launch
    std::string viewScene;      // empty: play the game; else the scene (or .prefab) to look at

    std::string playLevel;   // empty: the saved position; else the level scene to move the save to first
    std::optional<int> levels;  // end after this many settlements; absent: never (1 with playLevel)
    bool autopilot = false;  // the autopilot plays: starts races, drives, presses settlement buttons
    std::string inputFile;   // empty: none; else a touch timeline to replay
    bool benchmark = false;  // print the run's wall-clock figures as one JSON line at the end

    // Empty: none; else the debug console action to run once the first level has loaded (the run is
    // headless and ends when the action has run).
    std::string consoleAction;
};

// Parses and checks the command line. Returns the exit code to leave with when that ends the program,
// or nothing to go on: 0 after --help (to `out`) or --version ("busgame <version>", to `out`); 2 for
// a usage error, with one line on `err`, "busgame: <option>: <problem>"; 1 when the asset store a
// level or scene name is checked against is missing (the line names where it looked). A level or
// scene name is checked against the asset store; a headless run with nothing to end it is refused.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options, std::ostream& out,
                                std::ostream& err);

// Throws UsageError when a run without a window would never end by itself: none of --seconds,
// --screenshot or (outside the scene viewer) --levels, --play-level or --console is given.
// `headlessBecause` starts the message and says why the run has no window.
void RequireAnEndWithoutWindow(const AppOptions& options, std::string_view headlessBecause);

}  // namespace Game::App
