// Runs the real program with --benchmark and reads the JSON line it ends with.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

constexpr const char* kLevelRun =
    "--headless --autopilot --levels 1 --play-level Level_1_1 --device-id e2e-device";

// The result and settled lines of a run's output, in order.
std::string PlayLines(const std::string& out) {
    static const std::regex line(R"((result|settled) [^\n]*\n)");
    std::string lines;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        lines += it->str();
    return lines;
}

TEST(BenchmarkRunTest, ALevelRunEndsWithOneJsonLineWhoseFiguresAgreeWithTheRun) {
    test::TempFolder data;
    const test::ProgramRun run =
        test::RunGame(std::string(kLevelRun) + " --benchmark --data-dir " + data.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json report = nlohmann::json::parse(test::LastLine(run.out));  // throws when not JSON
    SCOPED_TRACE(report.dump());

    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.out, m, std::regex(R"(headless run ended: (\d+) frames, ([\d.]+) s)")));
    const long frames = std::stol(m[1]);
    const double simulated = std::stod(m[2]);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(report.at("frames").get<long>(), frames);

    const double p50 = report.at("frameMsP50").get<double>();
    EXPECT_GT(p50, 0);
    EXPECT_LE(p50, report.at("frameMsP95").get<double>());
    EXPECT_LE(report.at("frameMsP95").get<double>(), report.at("frameMsP99").get<double>());
    EXPECT_LE(report.at("frameMsP99").get<double>(), report.at("frameMsMax").get<double>());
    EXPECT_GT(report.at("wallSeconds").get<double>(), 0);
    // Seconds, not milliseconds: a headless run works on about one core.
    EXPECT_GT(report.at("cpuSeconds").get<double>(), 0);
    EXPECT_LT(report.at("cpuSeconds").get<double>(), report.at("wallSeconds").get<double>() * 2 + 0.5);

    // One 0.02 s step per 0.02 s of simulated time.
    EXPECT_NEAR(report.at("fixedSteps").get<double>(), simulated / 0.02, 1.5);
    EXPECT_GT(report.at("fixedStepUsP99").get<double>(), 0);
    // A step lies inside a frame.
    EXPECT_LE(report.at("fixedStepUsP99").get<double>(), report.at("frameMsMax").get<double>() * 1000);

    ASSERT_TRUE(std::regex_search(
        run.out, m, std::regex(R"(result level=(\d+) stage=(\d+) outcome=(\w+) seconds=([\d.]+)\n)")));
    const nlohmann::json& results = report.at("results");
    ASSERT_EQ(results.size(), 1u);
    const nlohmann::json& race = results[0];
    EXPECT_EQ(race.at("level").get<int>(), std::stoi(m[1]));
    EXPECT_EQ(race.at("stage").get<int>(), std::stoi(m[2]));
    EXPECT_EQ(race.at("outcome").get<std::string>(), m[3].str());
    const double seconds = std::stod(m[4]);
    EXPECT_DOUBLE_EQ(race.at("seconds").get<double>(), seconds);
    ASSERT_TRUE(
        std::regex_search(run.out, m, std::regex(R"(settled level=1 stage=1 coins=(\d+) passLevel=(\d+))")));
    EXPECT_EQ(race.at("coins").get<int>(), std::stoi(m[1]));
    EXPECT_EQ(race.at("passLevel").get<int>(), std::stoi(m[2]));

    // Steady state: the race after its first 2 s, at 60 frames a second (give or take the frames where
    // the outcome is decided).
    const double steadyFrames = report.at("steadyFrames").get<double>();
    EXPECT_NEAR(steadyFrames, (seconds - 2) * 60, 30);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(report.at("allocationsPerSteadyFrame").is_null());
#else
    // A steady frame is mostly allocation-free; the figure is an average, not a count of one frame.
    EXPECT_GE(report.at("allocationsPerSteadyFrame").get<double>(), 0);
    EXPECT_LT(report.at("allocationsPerSteadyFrame").get<double>(), 100);
#endif
    // Tens of MiB, in KiB.
    EXPECT_GT(report.at("peakRssKiB").get<long>(), 10 * 1024);
    EXPECT_LT(report.at("peakRssKiB").get<long>(), 2 * 1024 * 1024);
}

TEST(BenchmarkRunTest, WithoutTheOptionTheRunPrintsTheSameLinesAndNoJson) {
    std::string lines[2];
    std::string last[2];
    for (int benchmark = 0; benchmark < 2; ++benchmark) {
        test::TempFolder data;
        const test::ProgramRun run =
            test::RunGame(std::string(kLevelRun) + (benchmark ? " --benchmark" : "") + " --data-dir " +
                          data.path().string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        lines[benchmark] = PlayLines(run.out);
        last[benchmark] = test::LastLine(run.out);
    }
    EXPECT_NE(lines[0], "");
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(last[0].rfind("headless run ended: ", 0), 0u) << last[0];
    EXPECT_EQ(last[1].front(), '{') << last[1];
}

TEST(BenchmarkRunTest, BenchmarkWithTheSceneViewerIsAUsageError) {
    test::TempFolder data;
    const test::ProgramRun run = test::RunGame("--benchmark --headless --seconds 1 --view-scene Level_1_1 --data-dir " +
                                               data.path().string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
    EXPECT_NE(run.err.find("busgame: --view-scene excludes --benchmark\n"), std::string::npos) << run.err;
}

// The frame times of a real window are what the renderer's speed is judged by.
TEST(BenchmarkRunTest, AWindowedRunEndsWithTheJsonLineOfItsFrames) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run for a window";
    test::TempFolder data;
    const test::ProgramRun run = test::RunGame(
        "--autopilot --benchmark --seconds 3 --play-level Level_1_1 --width 270 --height 480 --data-dir " +
            data.path().string(),
        "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 270x480x24'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.out, m, std::regex(R"(window run ended: (\d+) frames, ([\d.]+) s played)")))
        << run.output;
    const nlohmann::json report = nlohmann::json::parse(test::LastLine(run.out));
    EXPECT_EQ(report.at("frames").get<long>(), std::stol(m[1]));
    // Wall-clock frames: together they take at least the time played (a stalled frame plays capped).
    EXPECT_GT(report.at("frameMsP50").get<double>(), 0);
    EXPECT_GE(report.at("wallSeconds").get<double>(), std::stod(m[2]) - 0.1);
    EXPECT_GT(report.at("cpuSeconds").get<double>(), 0);
}

}  // namespace
