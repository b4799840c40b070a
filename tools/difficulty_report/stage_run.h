#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "naive_players.h"

namespace DifficultyReport {

// One play of one stage by one player.
struct StageRunConfig {
    std::string level;  // "Level_3_2"
    PlayerKind player = PlayerKind::Autopilot;
    std::uint32_t seed = 1;      // the game's random generator: car and passenger models
    double startDelay = 0;       // s between the level being ready and the player's first touch
    double timeLimit = 240;      // s of simulated time before the run is given up as lost
    std::filesystem::path assetRoot;  // the folder holding Game/
};

struct StageRunResult {
    bool victory = false;
    float seconds = 0;         // the level timer at the finish (or when given up)
    int releases = 0;          // times the finger lifted during the race
    float closestCar = 1e9f;   // m, least clear ground between the bus's and a car's footprint while racing
};

// Plays the stage headless in this process on the simulated clock (60 frames a second), the player
// pressing pointer 0 through the level session like the autopilot does. One run per process: the
// game's class-wide state is not reset afterwards.
StageRunResult PlayStage(const StageRunConfig& config);

// A car on screen with less than this clear ground (m) between it and the bus is near to the reactive
// player.
constexpr float kNearDistance = 16.0f;

}  // namespace DifficultyReport
