// The real program plays the level loop headless from a fresh data folder, then goes on from the
// position it saved; the analytics log it leaves agrees with what it printed.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

// One "result ..." or "settled ..." line: its leading word and its key=value fields.
struct RunLine {
    std::string kind;
    std::map<std::string, std::string> fields;
};

// Keeps the printed order, which the test relies on to pair each result with its settlement. A
// line "result level=1 stage=1" becomes kind "result" with level "1" and stage "1"; a blank line
// leaves the kind empty and is skipped.
std::vector<RunLine> RunLines(const std::string& out) {
    std::vector<RunLine> lines;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        RunLine line;
        words >> line.kind;
        if (line.kind != "result" && line.kind != "settled") continue;
        for (std::string word; words >> word;) {
            const size_t equals = word.find('=');
            // The split is at the first '=', so a value may itself hold one. A word without '=' is
            // dropped, and a repeated key keeps its last value.
            if (equals != std::string::npos) line.fields[word.substr(0, equals)] = word.substr(equals + 1);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A missing field or one that doesn't start with a number throws, which fails the test. Digits are
// read up to the first other character, so "12.5" would give 12.
int IntField(const RunLine& line, const char* name) {
    return std::stoi(line.fields.at(name));
}

TEST(LevelLoopRunTest, SixWonLevelsFromAFreshFolderThenTheNextFromTheSave) {
    test::TempFolder data;
    // Both runs share the device id and the data folder, so the second can pick up the save and
    // add to the same log.
    const std::string arguments =
        "--headless --autopilot --device-id loop-device --data-dir " + data.path().string();
    // The variable is removed from the program's environment so that a setting on the host can't
    // affect the events checked below.
    const test::ProgramRun first = test::RunGame(arguments + " --levels 6", "env -u DO_NOT_TRACK");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const test::ProgramRun second = test::RunGame(arguments + " --levels 1", "env -u DO_NOT_TRACK");
    ASSERT_EQ(second.exitCode, 0) << second.output;

    // The stages in play order: Level_1_1 .. Level_1_5, Level_2_1, then the saved position, Level_2_2.
    const std::vector<std::pair<int, int>> stages = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 2}};
    std::vector<RunLine> lines = RunLines(first.out);
    // Six levels print two lines each. The first run is counted alone, so a surplus there can't
    // hide a shortage in the second.
    ASSERT_EQ(lines.size(), 12u) << first.out;
    for (const RunLine& line : RunLines(second.out)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2 * stages.size()) << second.out;
    int coins = 0;
    for (size_t i = 0; i < stages.size(); ++i) {
        SCOPED_TRACE(fmt::format("Level_{0}_{1}", stages[i].first, stages[i].second));
        const RunLine& result = lines[2 * i];
        const RunLine& settled = lines[2 * i + 1];
        ASSERT_EQ(result.kind, "result");
        ASSERT_EQ(settled.kind, "settled");
        for (const RunLine* line : {&result, &settled}) {
            EXPECT_EQ(IntField(*line, "level"), stages[i].first);
            EXPECT_EQ(IntField(*line, "stage"), stages[i].second);
        }
        EXPECT_EQ(result.fields.at("outcome"), "victory");
        EXPECT_GT(std::stod(result.fields.at("seconds")), 5);
        // The settled line holds the running total, not the payment: totals of 45 and then 92 mean
        // 47 for the second level. The total carries across the two runs, so a lost save would
        // show here as a wrong payment.
        const int paid = IntField(settled, "coins") - coins;
        EXPECT_GE(paid, 40);
        EXPECT_LE(paid, 50);
        coins = IntField(settled, "coins");
        // The expected count excludes the level just won: 0 at the first settlement and 6 at the
        // seventh, which the second run plays.
        EXPECT_EQ(IntField(settled, "passLevel"), static_cast<int>(i));
    }

    // Both services saw every kind of event, the same ones in the same order.
    std::map<std::string, std::vector<nlohmann::json>> bySdk;
    std::istringstream log(test::ReadBytes(data.path() / "analytics.jsonl"));
    for (std::string line; std::getline(log, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        bySdk[event.at("sdk").get<std::string>()].push_back(event);
    }
    // Checked before the lookups below, because operator[] would add an empty list for a missing
    // name.
    ASSERT_EQ(bySdk.size(), 2u);
    const auto& attribution = bySdk["attribution"];
    const auto& social = bySdk["social"];
    ASSERT_EQ(attribution.size(), social.size());
    for (size_t i = 0; i < attribution.size(); ++i) {
        EXPECT_EQ(attribution[i].at("event"), social[i].at("event")) << i;
        EXPECT_EQ(attribution[i].at("params"), social[i].at("params")) << i;
    }
    // The pointers refer to elements of the attribution list, which must not grow while they are
    // in use.
    std::map<std::string, std::vector<const nlohmann::json*>> byEvent;
    for (const nlohmann::json& event : attribution)
        byEvent[event.at("event").get<std::string>()].push_back(&event);
    const size_t races = stages.size();
    const std::map<std::string, size_t> counts = {
        {"qrt_pub_progress_res", 1},  // the first launch only
        {"qrt_pub_progress_startloading", 2}, {"qrt_pub_progress_levelloading", races},
        {"qrt_pub_progress_start", races},    {"qrt_pub_progress_result", races},
        {"qrt_pub_progress_finish", races},
    };
    // An event that was never sent gets an empty list here and is reported as a count of 0.
    for (const auto& [name, count] : counts) EXPECT_EQ(byEvent[name].size(), count) << name;
    for (const char* name : {"qrt_pri_progress_action", "qrt_pri_progress_tap"})
        EXPECT_FALSE(byEvent[name].empty()) << name;

    // Each printed result has its result event: the same outcome, and the player's level number of
    // that stage (stages passed before it, plus 1).
    ASSERT_EQ(byEvent["qrt_pub_progress_result"].size(), races);
    int paidInTotal = 0;
    for (size_t i = 0; i < races; ++i) {
        const nlohmann::json& params = byEvent["qrt_pub_progress_result"][i]->at("params");
        // Five stages to a level: stage 1 of level 2 gives (2 - 1) * 5 + 1 = 6.
        const int level = (stages[i].first - 1) * 5 + stages[i].second;
        EXPECT_EQ(params.at("Level"), std::to_string(level)) << i;
        EXPECT_EQ(params.at("level_state"), lines[2 * i].fields.at("outcome")) << i;
        EXPECT_NEAR(std::stod(params.at("level_gameslength").get<std::string>()),
                    std::stod(lines[2 * i].fields.at("seconds")), 0.01)
            << i;
        // The count check above doesn't stop the test, so the index is guarded against a short
        // list.
        if (i < byEvent["qrt_pub_progress_finish"].size())
            paidInTotal += std::stoi(
                byEvent["qrt_pub_progress_finish"][i]->at("params").at("level_coin").get<std::string>());
    }
    // The coins started at zero, so the reported payments must add up to the last printed total.
    EXPECT_EQ(paidInTotal, coins);
}

}  // namespace
