#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Game::App {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::optional<double> seconds;     // stop after this much simulated time
    double frameDelta = 1.0 / 60.0;    // headless frame length (s)
    std::uint32_t seed = 20260101u;
    std::optional<double> utcStart;    // fixes UtcNow at this value plus the simulated seconds
    std::string logLevel = "info";
    std::string assetsDir;             // empty: beside the program, else the source tree's assets/
    std::string dataDir;               // empty: the player's data folder
    std::optional<std::string> deviceId;
    bool editorMode = false;           // plain-text save, as inside the authoring editor
};

// Parses the command line. Returns the exit code to leave with when parsing ends the program
// (--help, a bad option), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options);

}  // namespace Game::App
