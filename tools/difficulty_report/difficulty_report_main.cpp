// difficulty_report: plays every stage headless with the autopilot and two naive players over several
// seeds and writes the stages' table as CSV and Markdown.
//   difficulty_report --out docs/difficulty [--seeds 8] [--jobs 8]
// Each run is a child process of this program (--play ...), since a game run's class-wide state lasts
// for its process; the parent runs up to --jobs of them at once and gathers their lines.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/level_play/level_scenes.h"
#include "report_table.h"
#include "stage_run.h"

namespace {

using namespace DifficultyReport;

constexpr double kStartDelaySpread = 2.4;  // s: the seeds' start delays spread over this

// The start delay of seed `seed` (1..seeds): the seeds share out the spread evenly.
double StartDelay(unsigned seed, unsigned seeds) {
    return kStartDelaySpread * static_cast<double>(seed - 1) / static_cast<double>(seeds);
}

std::string RunCommand(const std::string& self, const std::string& assets, const std::string& level,
                       PlayerKind player, unsigned seed, unsigned seeds) {
    return fmt::format("'{0}' --assets '{1}' --play {2} --player {3} --seed {4} --start-delay {5:.3f}", self, assets,
                       level, PlayerName(player), seed, StartDelay(seed, seeds));
}

// Runs the commands, `jobs` at a time, and returns the run line each printed.
std::vector<RunRow> RunAll(const std::vector<std::string>& commands, unsigned jobs) {
    std::vector<std::string> lines(commands.size());
    std::atomic<size_t> next{0};
    std::mutex progress;
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < jobs; ++w) {
        workers.emplace_back([&] {
            for (size_t i = next++; i < commands.size(); i = next++) {
                FILE* pipe = popen(commands[i].c_str(), "r");
                if (pipe == nullptr) continue;
                std::array<char, 512> buffer{};
                while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
                    const std::string line(buffer.data());
                    if (line.rfind("run ", 0) == 0) lines[i] = line;
                }
                pclose(pipe);
                std::lock_guard lock(progress);
                fmt::print(stderr, "\r{0}/{1} runs", i + 1, commands.size());
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    fmt::print(stderr, "\n");
    std::vector<RunRow> rows;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) throw std::runtime_error(fmt::format("run failed: {0}", commands[i]));
        rows.push_back(ParseRun(lines[i]));
    }
    return rows;
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    if (!out) throw std::runtime_error(fmt::format("{0}: cannot write", file.string()));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays every stage with the autopilot and two naive players; writes the difficulty table."};
    std::string assets = DIFFICULTY_REPORT_ASSET_ROOT;
    std::string out = "docs/difficulty";
    unsigned seeds = 8;
    unsigned jobs = 8;
    std::string play, player = "autopilot";
    unsigned seed = 1;
    double startDelay = 0;
    app.add_option("--assets", assets, "the folder holding Game/");
    app.add_option("--out", out, "where difficulty.csv and difficulty.md go");
    app.add_option("--seeds", seeds, "runs per stage and player")->check(CLI::PositiveNumber);
    app.add_option("--jobs", jobs, "runs at once")->check(CLI::PositiveNumber);
    // One run, as the parent asks of its children.
    app.add_option("--play", play, "play this level once and print its run line");
    app.add_option("--player", player, "autopilot, holder or reactive");
    app.add_option("--seed", seed, "the game's random seed");
    app.add_option("--start-delay", startDelay, "s before the first touch");
    CLI11_PARSE(app, argc, argv);

    try {
        if (!play.empty()) {
            RunRow row;
            row.level = play;
            row.player = ParseRun(fmt::format("run {0} {1} 0 0 0 0", play, player)).player;
            StageRunConfig config;
            config.level = play;
            config.player = row.player;
            config.seed = seed;
            config.startDelay = startDelay;
            config.assetRoot = assets;
            row.result = PlayStage(config);
            fmt::print("{0}\n", FormatRun(row));
            return 0;
        }
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::vector<std::string> commands;
        for (const std::string& level : Game::App::LevelSceneNames(assets))
            for (PlayerKind kind : {PlayerKind::Autopilot, PlayerKind::Holder, PlayerKind::Reactive})
                for (unsigned s = 1; s <= seeds; ++s) commands.push_back(RunCommand(self, assets, level, kind, s, seeds));
        const std::vector<StageLine> lines = Summarise(RunAll(commands, jobs));
        std::filesystem::create_directories(out);
        Write(std::filesystem::path(out) / "difficulty.csv", ToCsv(lines));
        Write(std::filesystem::path(out) / "difficulty.md", ToMarkdown(lines));
        fmt::print("{0}", ToMarkdown(lines));
        return 0;
    } catch (const std::exception& e) {
        fmt::print(stderr, "difficulty_report: {0}\n", e.what());
        return 1;
    }
}
