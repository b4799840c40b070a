#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

    std::string playLevel;   // empty: the game's own flow; else the level scene to play
    bool autopilot = false;  // the level runner drives the bus itself
    std::string inputFile;   // empty: none; else a touch timeline to replay
};

// Parses the command line. Returns the exit code to leave with when parsing ends the program
// (--help, a bad option), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options);

}  // namespace Game::App
