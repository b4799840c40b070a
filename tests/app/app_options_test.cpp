#include "app/app_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

// Parses `arguments` (after the program name). Returns the exit code parsing ended with, or -1 when
// the program would go on.
int Parse(std::vector<std::string> arguments, Game::App::AppOptions& options) {
    arguments.insert(arguments.begin(), "busgame");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    auto exit = Game::App::ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
    return exit ? *exit : -1;
}

TEST(AppOptionsTest, WindowScreenshotViewerAndLevelOptions) {
    test::TempFolder folder;
    const std::string timeline = (folder.path() / "touches.txt").string();
    test::WriteBytes(folder.path() / "touches.txt", "down 1\nup 2\n");

    struct Case {
        std::vector<std::string> arguments;
        std::function<void(const Game::App::AppOptions&)> check;
    };
    using Game::App::AppOptions;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        AppOptions options;
        ASSERT_EQ(Parse(c.arguments, options), -1);
        c.check(options);
    }
}

TEST(AppOptionsTest, CombinationsThatMeanNothingAreRefused) {
    const std::vector<std::vector<std::string>> refused = {
        {"--at", "1"},             // a time without a screenshot
        {"--autopilot"},           // nothing to drive
        {"--input", "/dev/null"},  // nothing to replay into
        {"--play-level", "Level_1_1", "--input", "/no/such/timeline.txt"},
        {"--play-level", "Level_1_1", "--autopilot", "--input", "/dev/null"},
        {"--view-scene", "ViewerTest", "--play-level", "Level_1_1"},
        {"--width", "0"},
        {"--height", "100000"},
        {"--screenshot", "a.png", "--at", "-1"},
    };
    for (const auto& arguments : refused) {
        Game::App::AppOptions options;
        EXPECT_GT(Parse(arguments, options), 0) << testing::PrintToString(arguments);
    }
}

}  // namespace
