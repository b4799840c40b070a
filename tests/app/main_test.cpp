// Runs the real program and checks what it prints, its exit code and the logs it leaves.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/rendering/gl/offscreen_gl_context.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

// Plain, case-sensitive substring search; an empty part would match everything.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Without a display, SDL's drivers and an X server that is not there.
constexpr const char* kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR";
// Here DISPLAY is set but names a server that does not answer, so the program has to notice a
// failed connection, not just a missing variable.
constexpr const char* kAbsentXServer =
    "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR DISPLAY=:8871";

TEST(MainTest, TheGamesDebugLinesGoToPlayerLogAndToTheConsoleOnlyWhenAsked) {
    // Both runs share this folder on purpose: the second must find the first one's player.log to
    // move aside. A folder per case would leave the player-prev.log check with nothing to compare.
    test::TempFolder data;
    struct Case {
        const char* logLevel;
        bool consoleShowsDebug;
    };
    const Case cases[] = {{"info", false}, {"debug", true}};
    std::string lastLog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLevel);
        // The autopilot plays the level to a win, which the log lines checked below need: the
        // drive-in after the win is logged only if the run gets that far.
        const test::ProgramRun run = test::RunGame(
            std::string("--headless --play-level Level_1_2 --autopilot --device-id e2e-device --log-level ") +
            c.logLevel + " --data-dir " + data.path().string());
        // These two are ASSERTs because a run that failed or lost would make the log checks below
        // fail for an unrelated reason.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_TRUE(Has(run.out, "outcome=victory")) << run.output;

        const std::string log = test::ReadBytes(data.path() / "player.log");
        // The runner's start, the bus's drive-ins (a normal one and the one after the win), a passenger's
        // arrival.
        for (const char* line : {"[engine] [debug] StartGame", "[engine] [debug] 胜利失败false",
                                 "[engine] [debug] 正常托管速度(", "[engine] [debug] 胜利失败true",
                                 "[engine] [debug] 胜利托管速度(", "[engine] [debug] 到站"}) {
            EXPECT_TRUE(Has(log, line)) << line << "\n" << log;
        }
        // The comparison works both ways: at info none of these may reach stderr, at debug all of
        // them must. The texts leave out the logger and level tags, so a line printed in another
        // format still counts.
        for (const char* line : {"StartGame", "胜利失败", "托管速度", "到站"})
            EXPECT_EQ(Has(run.err, line), c.consoleShowsDebug) << line << "\n" << run.err;
        // The run before this one is kept beside it.
        if (!lastLog.empty()) {
            EXPECT_EQ(test::ReadBytes(data.path() / "player-prev.log"), lastLog);
        }
        // Kept as the exact bytes, so the next pass can check that the moved log is whole.
        lastLog = log;
    }
}

TEST(MainTest, AHeadlessRunWithNothingToEndItIsRefusedNamingTheOptionsThatEndOne) {
    struct Case {
        const char* arguments;
        const char* environment;
    };
    // The last two cases do not pass --headless; losing the display has to lead to the same
    // refusal as asking for it.
    const Case cases[] = {
        {"--headless", ""},
        {"", kNoDisplay},  // headless by itself
        {"", kAbsentXServer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " busgame " + c.arguments);
        // A new folder for each case, so a save.dat found afterwards can only come from this run.
        test::TempFolder data;
        const test::ProgramRun run =
            test::RunGame(std::string(c.arguments) + " --data-dir " + data.path().string(), c.environment);
        // Bad or missing options exit with 2; a run that was accepted but then failed exits with
        // 1, as the tests below expect.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        // The first newline must also be the last character, which means a single line with its
        // ending.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
        for (const char* option : {"--seconds", "--play-level", "--screenshot"})
            EXPECT_TRUE(Has(run.err, option)) << run.err;
        EXPECT_FALSE(std::filesystem::exists(data.path() / "save.dat"));
    }
}

TEST(MainTest, WithoutADisplayNothingComplainsAboutTheWaylandRuntimeFolder) {
    // Both environments also unset XDG_RUNTIME_DIR, the variable a Wayland client looks for, so a
    // display probe has every reason to complain. --seconds gives the run an end, so it is not
    // refused.
    for (const char* environment : {kNoDisplay, kAbsentXServer}) {
        SCOPED_TRACE(environment);
        test::TempFolder data;
        const test::ProgramRun run =
            test::RunGame("--seconds 0.5 --data-dir " + data.path().string(), environment);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(Has(run.err, "XDG_RUNTIME_DIR")) << run.err;
        EXPECT_TRUE(Has(test::ReadBytes(data.path() / "player.log"), "running headless"));
    }
}

TEST(MainTest, ADataFolderThatCannotBeUsedEndsTheRunNamingIt) {
    test::TempFolder folder;
    // The previous log's name is taken by a folder with something in it.
    const std::filesystem::path blocked = folder.path() / "blocked";
    // A rename cannot put a file in place of a folder, so moving player.log to this name has to
    // fail.
    test::WriteBytes(blocked / "player-prev.log" / "kept", "");
    test::WriteBytes(blocked / "player.log", "the last run\n");
    // A folder inside a file cannot be made.
    test::WriteBytes(folder.path() / "a-file", "");
    // Here the data folder itself cannot be created, while in the blocked case it exists and only
    // the log cannot be moved.
    const std::filesystem::path inFile = folder.path() / "a-file" / "data";

    for (const std::filesystem::path& data : {blocked, inFile}) {
        SCOPED_TRACE(data.string());
        const test::ProgramRun run = test::RunGame("--headless --seconds 1 --data-dir " + data.string());
        EXPECT_EQ(run.exitCode, 1);
        // Only the last line is checked, as other output may come before the error.
        const std::string last = test::LastLine(run.err);
        EXPECT_TRUE(last.starts_with("busgame: ")) << run.err;
        EXPECT_TRUE(Has(last, "data folder " + data.string())) << run.err;
        // The closing report must be absent, which shows that the run did not carry on without its
        // data folder.
        EXPECT_FALSE(Has(run.out, "run ended")) << run.out;
    }
}

TEST(MainTest, AScreenshotTheRunEndsBeforeIsAFailureNamingTheFile) {
    std::string whyNot;
    // A screenshot needs real drawing, so a machine without off-screen GL skips the test and
    // reports why.
    if (rt::OffscreenGlContext::TryCreate(16, 16, &whyNot) == nullptr)
        GTEST_SKIP() << "no off-screen GL context: " << whyNot;
    test::TempFolder folder;
    // One down and no up: the finger is held for the whole run.
    test::WriteBytes(folder.path() / "hold.txt", "down 0\n");  // straight into the traffic
    const std::filesystem::path shot = folder.path() / "shot.png";
    // Tiny frames at a coarse step keep the drawing cheap; the level ends long before the screenshot.
    const test::ProgramRun run =
        test::RunGame("--headless --play-level Level_1_3 --input " + (folder.path() / "hold.txt").string() +
                      " --frame-dt 0.1 --width 16 --height 16 --at 1000 --screenshot " + shot.string() +
                      " --data-dir " + (folder.path() / "data").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // Shows that the level was really played to a result, so the exit code of 1 comes from the
    // missing screenshot and not from a failed start.
    EXPECT_TRUE(Has(run.out, "result level=1 stage=3")) << run.output;
    const std::string last = test::LastLine(run.err);
    // The message is checked in two parts because the time between them, when the level ended, is
    // not fixed here.
    EXPECT_TRUE(Has(last, "busgame: screenshot " + shot.string() + " not written: the run ended at "))
        << run.err;
    EXPECT_TRUE(Has(last, "before --at 1000")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
