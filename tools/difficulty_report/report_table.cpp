/*
 * Condenses finished runs into one line per stage, writes those lines as CSV or Markdown, and
 * carries a single run as a line of text. A run printed by FormatRun comes back through ParseRun,
 * the gathered rows go to Summarise, and its result feeds either table writer. The functions share
 * no state between calls. Win rates stay fractions from 0 to 1 until the Markdown writer turns
 * them into percent.
 */
#include "report_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

namespace DifficultyReport {
namespace {

// Running totals for one stage. The arrays are indexed by PlayerKind's numeric value (0 autopilot,
// 1 holder, 2 reactive), so the enum's order and the array length have to change together. The
// other fields gather autopilot runs only.
struct Tally {
    int runs[3] = {0, 0, 0};
    int wins[3] = {0, 0, 0};
    double wonSeconds = 0;
    int wonRuns = 0;
    double releases = 0;
    float closest = 1e9f;
};

float Rate(int wins, int runs) { return runs > 0 ? static_cast<float>(wins) / static_cast<float>(runs) : 0; }

// Matches against PlayerName, so the spelling lives in one place; a new kind must join this list
// before its runs can be read back.
PlayerKind PlayerFromName(const std::string& name) {
    for (PlayerKind kind : {PlayerKind::Autopilot, PlayerKind::Holder, PlayerKind::Reactive})
        if (name == PlayerName(kind)) return kind;
    throw std::runtime_error(fmt::format("unknown player '{0}'", name));
}

}  // namespace

std::vector<StageLine> Summarise(const std::vector<RunRow>& rows) {
    std::vector<std::string> order;
    std::map<std::string, Tally> tallies;
    for (const RunRow& row : rows) {
        // The map sorts by name, so first appearances are recorded separately. This test has to
        // come before the operator[] below, which inserts the level.
        if (!tallies.contains(row.level)) order.push_back(row.level);
        Tally& t = tallies[row.level];
        const int p = static_cast<int>(row.player);
        ++t.runs[p];
        if (row.result.victory) ++t.wins[p];
        if (row.player != PlayerKind::Autopilot) continue;
        if (row.result.victory) {
            t.wonSeconds += row.result.seconds;
            ++t.wonRuns;
        }
        t.releases += row.result.releases;
        t.closest = std::min(t.closest, row.result.closestCar);
    }
    std::vector<StageLine> lines;
    for (const std::string& level : order) {
        const Tally& t = tallies[level];
        StageLine line;
        line.level = level;
        const int autopilotRuns = t.runs[static_cast<int>(PlayerKind::Autopilot)];
        // Time is averaged over won runs, releases over all autopilot runs: wins at 50 s and 70 s
        // plus one loss give 60 s, but the releases are divided by 3.
        line.seconds = t.wonRuns > 0 ? static_cast<float>(t.wonSeconds / t.wonRuns) : 0;
        line.releases = autopilotRuns > 0 ? static_cast<float>(t.releases / autopilotRuns) : 0;
        // The starting value 1e9 means no car was measured, and it passes through FormatRun and
        // ParseRun still above 1e8. It becomes 0 here, which the Markdown table shows as a dash.
        line.closestCar = t.closest < 1e8f ? t.closest : 0;
        line.autopilotWins = Rate(t.wins[0], t.runs[0]);
        line.holderWins = Rate(t.wins[1], t.runs[1]);
        line.reactiveWins = Rate(t.wins[2], t.runs[2]);
        lines.push_back(line);
    }
    return lines;
}

std::string ToCsv(const std::vector<StageLine>& lines) {
    std::string out = "level,seconds,releases,closest_car_m,autopilot_win,holder_win,reactive_win\n";
    for (const StageLine& l : lines)
        out += fmt::format("{0},{1:.1f},{2:.1f},{3:.1f},{4:.2f},{5:.2f},{6:.2f}\n", l.level, l.seconds, l.releases,
                           l.closestCar, l.autopilotWins, l.holderWins, l.reactiveWins);
    return out;
}

std::string ToMarkdown(const std::vector<StageLine>& lines) {
    std::string out =
        "| Stage | Length (s) | Releases needed | Closest car (m) | Autopilot wins | Holder wins | Reactive wins |\n"
        "|---|---:|---:|---:|---:|---:|---:|\n";
    for (const StageLine& l : lines)
        out += fmt::format("| {0} | {1:.1f} | {2:.1f} | {3} | {4:.0f}% | {5:.0f}% | {6:.0f}% |\n", l.level, l.seconds,
                           l.releases, l.closestCar > 0 ? fmt::format("{0:.1f}", l.closestCar) : std::string("-"),
                           100 * l.autopilotWins, 100 * l.holderWins, 100 * l.reactiveWins);
    return out;
}

// Fields are separated by single spaces and read back by whitespace, so a level name must not
// contain any.
std::string FormatRun(const RunRow& row) {
    return fmt::format("run {0} {1} {2} {3:.3f} {4} {5:.3f}", row.level, PlayerName(row.player),
                       row.result.victory ? 1 : 0, row.result.seconds, row.result.releases, row.result.closestCar);
}

RunRow ParseRun(const std::string& line) {
    std::istringstream in(line);
    std::string tag, player;
    int victory = 0;
    RunRow row;
    in >> tag >> row.level >> player >> victory >> row.result.seconds >> row.result.releases >> row.result.closestCar;
    if (!in || tag != "run") throw std::runtime_error(fmt::format("not a run line: '{0}'", line));
    row.player = PlayerFromName(player);
    row.result.victory = victory != 0;
    return row;
}

}  // namespace DifficultyReport
