/*
 * Feeds argument lists to ParseOptions and checks its possible answers: no exit code and filled
 * options, code 0 with text on the output stream, or a failure code with text on the error stream.
 * The Parse helpers capture both streams and flatten the answer into an Outcome. The plain tests
 * cover values, help and version; the fixture adds a small asset store, so that level and scene
 * names and paths can be checked against real files. Code 2 stands for wrong usage, code 1 for a
 * run whose assets are not there.
 */
#include "app/app_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app_facts/application.h"
#include "support/temp_folder.h"

namespace {

struct Outcome {
    int exitCode = -1;  // -1: the program would go on
    std::string out;
    std::string err;
};

// Puts a program name in front, since argument 0 is not an option, and then collects pointers into
// the strings. The pointers must be taken after the insert, which moves the strings, and they hold
// only while the by-value vector lives, that is, until this call returns.
Outcome Parse(std::vector<std::string> arguments, Game::App::AppOptions& options) {
    arguments.insert(arguments.begin(), "busgame");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    std::ostringstream out;
    std::ostringstream err;
    auto exit = Game::App::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, out, err);
    // An empty optional becomes -1, so a test can compare one number whether or not the parser
    // asked to stop.
    return {exit ? *exit : -1, out.str(), err.str()};
}

// For tests that look only at the exit code and the texts; the parsed options are dropped.
Outcome Parse(std::vector<std::string> arguments) {
    Game::App::AppOptions options;
    return Parse(std::move(arguments), options);
}

TEST(AppOptionsTest, WindowScreenshotViewerAndLevelOptions) {
    test::TempFolder folder;
    const std::string timeline = (folder.path() / "touches.txt").string();
    // The file has to exist before parsing, because an --input path with no file behind it is
    // refused.
    test::WriteBytes(folder.path() / "touches.txt", "down 1\nup 2\n");

    struct Case {
        std::vector<std::string> arguments;
        std::function<void(const Game::App::AppOptions&)> check;
    };
    using Game::App::AppOptions;
    // The first case passes no arguments and so fixes the defaults. Numbers such as 2.5 are exact
    // in binary, which lets the checks compare them with plain equality.
    const Case cases[] = {
        {{},
         [](const AppOptions& o) {
             EXPECT_EQ(o.width, 540);
             EXPECT_EQ(o.height, 960);
             EXPECT_TRUE(o.screenshot.empty());
             EXPECT_TRUE(o.viewScene.empty());
             EXPECT_TRUE(o.playLevel.empty());
             EXPECT_FALSE(o.autopilot);
             EXPECT_TRUE(o.inputFile.empty());
         }},
        {{"--width", "1080", "--height", "1920"},
         [](const AppOptions& o) {
             EXPECT_EQ(o.width, 1080);
             EXPECT_EQ(o.height, 1920);
         }},
        {{"--screenshot", "shot.png", "--at", "2.5"},
         [](const AppOptions& o) {
             EXPECT_EQ(o.screenshot, "shot.png");
             EXPECT_EQ(o.screenshotAt, 2.5);
         }},
        {{"--view-scene", "ViewerTest"}, [](const AppOptions& o) { EXPECT_EQ(o.viewScene, "ViewerTest"); }},
        {{"--play-level", "Level_1_3", "--autopilot"},
         [](const AppOptions& o) {
             EXPECT_EQ(o.playLevel, "Level_1_3");
             EXPECT_TRUE(o.autopilot);
         }},
        {{"--play-level", "Level_1_2", "--input", timeline},
         [&](const AppOptions& o) { EXPECT_EQ(o.inputFile, timeline); }},
        // A repeated option takes its last value.
        {{"--seconds", "1", "--seconds", "2.5"}, [](const AppOptions& o) { EXPECT_EQ(o.seconds, 2.5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // Fresh options for each case, so that a value set by one list cannot satisfy the check of
        // the next.
        AppOptions options;
        const Outcome outcome = Parse(c.arguments, options);
        // A refused list leaves nothing worth checking, so the test stops here and shows the
        // parser's own message.
        ASSERT_EQ(outcome.exitCode, -1) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        c.check(options);
    }
}

TEST(AppOptionsTest, HelpAndVersionExitZero) {
    const Outcome help = Parse({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Only two option names are looked for, which leaves the rest of the help text free to change.
    EXPECT_NE(help.out.find("--play-level"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;

    const Outcome version = Parse({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Compared whole, with the line end, so extra output beside the version would fail.
    EXPECT_EQ(version.out, "busgame " + std::string(rt::Application::version()) + "\n");
    EXPECT_EQ(version.err, "");
}

// A small asset store: level scenes whose names sort differently as text and as numbers, and a scene
// that is no level.
class AppOptionsStoreTest : public testing::Test {
protected:
    // The scenes hold just an empty JSON object, which is enough because these tests parse options
    // and never load a scene. As text Level_1_10 sorts before Level_1_2, so a listing in number
    // order cannot come from a plain string sort.
    void SetUp() override {
        for (const char* scene : {"Level_1_10", "Level_2_1", "Level_1_9", "Level_1_2", "ViewerTest"})
            test::WriteBytes(store.path() / "Game" / "Scene" / (std::string(scene) + ".scene"), "{}");
        test::WriteBytes(work.path() / "touches.txt", "down 1\n");
        // A file where a folder is expected, and below it a folder that serves both as a wrong
        // target for file options and as an asset folder with nothing in it.
        test::WriteBytes(work.path() / "a-file", "");
        std::filesystem::create_directories(work.path() / "empty");
    }

    std::string Store() const { return store.path().string(); }
    std::string Work(const char* name) const { return (work.path() / name).string(); }

    // Kept apart so that the files made for the options never mix with the asset store's scenes.
    test::TempFolder store;
    test::TempFolder work;
};

// Each case gives the arguments and the fragments its message must contain, usually the option and
// the refused value, so the wording in between may change. The groups go from single bad values
// through clashing options and unknown names to headless runs without an end.
TEST_F(AppOptionsStoreTest, UsageErrorsExitTwoWithOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> words;  // each in the line
    };
    const std::string timeline = Work("touches.txt");
    const std::string file = Work("a-file");
    const std::string shot = Work("shot.png");
    // The fragment with the four level names also fixes their order: Level_1_9 comes before
    // Level_1_10, and ViewerTest is not listed.
    const Case cases[] = {
        // Values refused by their own option.
        {{"--seconds", "-1"}, {"--seconds: must be a positive number of seconds, got -1"}},
        {{"--seconds", "0"}, {"--seconds", "positive", "got 0"}},
        {{"--seconds", "ten"}, {"--seconds", "got ten"}},
        {{"--seconds", "inf"}, {"--seconds", "got inf"}},
        {{"--seconds"}, {"--seconds: needs a value"}},
        {{"--seconds", "--headless"}, {"--seconds", "got '--headless'"}},
        {{"--frame-dt", "2"}, {"--frame-dt", "0.0001 to 1", "got 2"}},
        {{"--seed", "-3"}, {"--seed", "whole number", "got -3"}},
        {{"--seed", "1.5"}, {"--seed", "got 1.5"}},
        {{"--utc-start", "-1"}, {"--utc-start", "got -1"}},
        {{"--width", "0"}, {"--width", "16 to 8192", "got 0"}},
        {{"--height", "100000"}, {"--height", "got 100000"}},
        {{"--log-level", "loud"}, {"--log-level", "trace, debug, info, warn, error or off", "got loud"}},
        {{"--assets", Work("nowhere")}, {"--assets", "no folder", Work("nowhere")}},
        {{"--assets", file}, {"--assets", file, "is a file, not a folder"}},
        {{"--data-dir", file}, {"--data-dir", file, "is a file, not a folder"}},
        {{"--screenshot", Work("nowhere/shot.png")}, {"--screenshot", "no folder", Work("nowhere")}},
        {{"--screenshot", Work("empty")}, {"--screenshot", "is a folder"}},
        {{"--play-level", "Level_1_2", "--input", Work("none.txt")},
         {"--input", "no file", Work("none.txt")}},
        {{"--play-level", "Level_1_2", "--input", Work("empty")}, {"--input", "is a folder"}},
        {{"--no-such-option"}, {"--no-such-option", "--help"}},
        {{"stray"}, {"stray"}},
        // Options that mean nothing together.
        {{"--at", "1"}, {"--at", "--screenshot"}},
        {{"--play-level", "Level_1_2", "--autopilot", "--input", timeline}, {"--input", "--autopilot"}},
        {{"--view-scene", "ViewerTest", "--play-level", "Level_1_2"}, {"--play-level", "--view-scene"}},
        {{"--screenshot", shot, "--seconds", "30", "--at", "40"}, {"--at 40", "--seconds 30"}},
        // Names the asset store does not have.
        {{"--play-level", "Level_9_9"},
         {"--play-level: no level Level_9_9", "Level_1_2, Level_1_9, Level_1_10, Level_2_1"}},
        {{"--play-level", "ViewerTest"}, {"--play-level", "no level ViewerTest"}},
        {{"--view-scene", "Nothing"}, {"--view-scene", "Assets/Game/Scene/Nothing.scene"}},
        {{"--view-scene", "../Outside"}, {"--view-scene"}},
        // Headless runs that nothing would end.
        {{"--headless"}, {"--headless", "--seconds", "--play-level", "--screenshot"}},
        {{"--headless", "--view-scene", "ViewerTest"}, {"--headless", "--seconds", "--screenshot"}},
    };
    for (const Case& c : cases) {
        // The store goes in front because a repeated option takes its last value: the cases that
        // pass their own --assets then override this one.
        std::vector<std::string> arguments = {"--assets", Store()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const Outcome outcome = Parse(arguments);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.out, "");
        // Must stay an ASSERT ahead of the next check: on an empty text, find and size() - 1 would
        // both give the largest size value and pass as one line.
        ASSERT_TRUE(outcome.err.starts_with("busgame: ")) << outcome.err;
        // The first line break has to be the last character, which rules out both a second line
        // and a missing line end.
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "not one line: " << outcome.err;
        for (const std::string& word : c.words)
            EXPECT_NE(outcome.err.find(word), std::string::npos) << outcome.err;
    }
}

// The counterpart of the headless refusals above: each headless list here has a time limit, a
// level, a level count or a screenshot to end it. Lists without --headless need no such end.
TEST_F(AppOptionsStoreTest, RunsThatEndByThemselvesGoOn) {
    const std::string shot = Work("shot.png");
    const std::vector<std::vector<std::string>> accepted = {
        {"--headless", "--seconds", "1"},
        {"--headless", "--play-level", "Level_1_10"},
        {"--headless", "--autopilot", "--levels", "2"},  // from the saved position
        {"--autopilot"},
        {"--input", Work("touches.txt")},
        {"--headless", "--screenshot", shot},
        {"--headless", "--view-scene", "ViewerTest", "--seconds", "1"},
        {"--screenshot", shot, "--seconds", "3", "--at", "3"},  // the frame ending at 3 s is still drawn
        {"--data-dir", Work("new/data")},                       // made when the run starts
    };
    // Taken by value, since the loop adds the store to each list. Its place at the end does not
    // matter here, as no list names its own assets.
    for (std::vector<std::string> arguments : accepted) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        arguments.insert(arguments.end(), {"--assets", Store()});
        const Outcome outcome = Parse(arguments);
        EXPECT_EQ(outcome.exitCode, -1) << outcome.err;
    }
}

// The folder exists, so the option itself is accepted, unlike a missing folder, which gives code
// 2. The failure comes from the absent Game folder inside it and therefore has code 1.
TEST_F(AppOptionsStoreTest, ALevelWithoutAnAssetStoreIsARuntimeFailureNamingWhereItLooked) {
    const Outcome outcome = Parse({"--play-level", "Level_1_2", "--assets", Work("empty")});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find(Work("empty") + "/Game"), std::string::npos) << outcome.err;
}

}  // namespace
