#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "naive_players.h"
#include "stage_run.h"

namespace DifficultyReport {

// One finished run, as the report gathers them.
struct RunRow {
    std::string level;
    PlayerKind player = PlayerKind::Autopilot;
    StageRunResult result;
};

// One stage's line of the report, over all its seeds.
struct StageLine {
    std::string level;
    float seconds = 0;          // mean autopilot time of the won runs (s)
    float releases = 0;         // mean autopilot releases
    float closestCar = 0;       // least autopilot distance to a car over the seeds (m); 0 without traffic
    float autopilotWins = 0;    // win rates, 0..1
    float holderWins = 0;
    float reactiveWins = 0;
};

// The stages' lines in the order the levels first appear in `rows`.
std::vector<StageLine> Summarise(const std::vector<RunRow>& rows);

// CSV with a header line: level,seconds,releases,closest_car_m,autopilot_win,holder_win,reactive_win.
std::string ToCsv(const std::vector<StageLine>& lines);
// A Markdown table of the same, win rates in percent.
std::string ToMarkdown(const std::vector<StageLine>& lines);

// One run as the line a worker prints, and back; Parse throws std::runtime_error on a malformed line.
std::string FormatRun(const RunRow& row);
RunRow ParseRun(const std::string& line);

}  // namespace DifficultyReport
