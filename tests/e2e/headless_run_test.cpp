// Runs the real program headless, as a player's machine would, and checks what it leaves behind.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/save/save_file_codec.h"
#include "platform/rendering/gl/offscreen_gl_context.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

using RunResult = test::ProgramRun;
using test::RunGame;

// Launches the program twice on one data folder, then decodes the save in this process. The second
// launch has to find and update what the first one wrote for the count to reach two.
TEST(HeadlessRunTest, TwoLaunchesLeaveASaveCountingTwoLaunches) {
    test::TempFolder data;
    // Device id and start time are fixed because the checks below depend on them: the id is the
    // save's key and the time is the expected first-launch stamp.
    const std::string arguments =
        "--headless --seconds 2 --device-id e2e-device --utc-start 1766000000 --data-dir " +
        data.path().string();
    for (int launch = 1; launch <= 2; ++launch) {
        RunResult run = RunGame(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Two seconds asked for at 60 frames each give the 120 frames.
        EXPECT_NE(run.output.find("headless run ended: 120 frames"), std::string::npos) << run.output;
    }

    std::string file = test::ReadBytes(data.path() / "save.dat");
    // Must stay equal to the --device-id argument above, since its bytes are the key the save is
    // decoded with.
    const std::string key = "e2e-device";
    auto record = Game::SaveFileCodec::Decode(
        file, std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()), false);
    // Stops the test here on failure, because the lines below dereference the optional.
    ASSERT_TRUE(record.has_value()) << "the save does not decode with this device's key";
    EXPECT_EQ(record->gameLaunchTimes, 2u);
    // An exact comparison is fine for this double: a whole number of this size is represented
    // without rounding.
    EXPECT_EQ(record->firstLaunchGameUtcTimestamp, 1766000000.0);
    EXPECT_EQ(record->dataVersion, 1);
}

// The assets argument points to an existing but empty folder, so what is missing is the Game
// folder inside it, and the output must give that full path.
TEST(HeadlessRunTest, AMissingAssetStoreExitsNonZeroNamingIt) {
    test::TempFolder empty;
    test::TempFolder data;
    RunResult run = RunGame("--headless --seconds 1 --assets " + empty.path().string() + " --data-dir " +
                            data.path().string());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find((empty.path() / "Game").string()), std::string::npos) << run.output;
}

// Whether this machine can draw off screen at all; screenshot runs are skipped where it cannot.
bool CanDrawOffscreen(std::string& whyNot) {
    // The small context is dropped at once; just whether it could be created counts. On failure
    // whyNot supplies the text for the skip message.
    return rt::OffscreenGlContext::TryCreate(16, 16, &whyNot) != nullptr;
}

// Runs the program once per case and reads the picture back with stb_image, so the file is checked
// as a real PNG with its real dimensions.
TEST(HeadlessRunTest, ScreenshotRunsWriteAPngOfTheAskedSize) {
    std::string whyNot;
    if (!CanDrawOffscreen(whyNot)) GTEST_SKIP() << "no off-screen GL context: " << whyNot;
    struct Case {
        std::string arguments;
        int width;
        int height;
        bool drawsScene;  // the game's own flow shows no camera's image in its first seconds
    };
    // The folder is shared by all the cases, so the save data and the picture's path carry over
    // from one run to the next.
    test::TempFolder folder;
    const std::string data = " --device-id e2e-device --data-dir " + (folder.path() / "data").string();
    // The first and last cases give no size and so expect the default of 540 by 960; the middle
    // one asks for 270 by 480.
    const Case cases[] = {
        {"--headless --view-scene ViewerTest --at 0.5" + data, 540, 960, true},
        {"--headless --view-scene ViewerTest --at 0 --width 270 --height 480" + data, 270, 480, true},
        {"--headless --seconds 5 --at 0.2" + data, 540, 960, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string file = (folder.path() / "shot.png").string();
        // Removes the previous case's picture, so that a run which writes nothing cannot pass on
        // the old file.
        std::remove(file.c_str());
        RunResult run = RunGame(c.arguments + " --screenshot " + file);
        ASSERT_EQ(run.exitCode, 0) << run.output;

        int width = 0;
        int height = 0;
        int channels = 0;
        // The final 4 makes the decoder deliver four bytes per pixel whatever the file holds,
        // which the index steps below rely on; channels receives the file's own count.
        stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(pixels, nullptr) << "no readable PNG at " << file;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        if (c.drawsScene) {
            // Something was drawn: the image is not one flat colour.
            bool varied = false;
            // Starts at byte 4, the second pixel, and compares red, green and blue with the first
            // pixel's. Alpha is left out, and the first difference ends the loop.
            for (int i = 4; i < width * height * 4 && !varied; i += 4) {
                varied = pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2];
            }
            EXPECT_TRUE(varied);
        }
        // Reached whenever the picture was decoded, because the checks since then are EXPECTs,
        // which do not leave the function.
        stbi_image_free(pixels);
    }
}

// A level run covers the loading level with the black mask and fades it out once the level is ready.
TEST(HeadlessRunTest, ALevelShowsBlackWhileLoadingAndThenTheLevel) {
    std::string whyNot;
    if (!CanDrawOffscreen(whyNot)) GTEST_SKIP() << "no off-screen GL context: " << whyNot;
    test::TempFolder folder;
    // Start-up blacks the screen out; at 0.3 s the level is loading under the mask, at 0.55 s it is up
    // under the fading mask, so it shows dimmed; at 1 s in full. The coin counter at the top stands
    // above the mask, so the lower three quarters of the image are what is measured.
    const struct {
        const char* at;
        // Inclusive limits for the brightest colour channel, from 0 to 255. An upper limit of 3
        // holds every measured pixel near black, while a lower limit of 230 asks for at least one
        // bright pixel.
        int minBrightest, maxBrightest;
    } cases[] = {{"0.1", 0, 3}, {"0.3", 0, 3}, {"0.55", 20, 200}, {"1", 230, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const std::string file = (folder.path() / "shot.png").string();
        RunResult run = RunGame(std::string("--headless --play-level Level_1_1 --width 135 --height 240 --at ") + c.at +
                                " --device-id e2e-device --data-dir " + (folder.path() / "data").string() +
                                " --screenshot " + file);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(pixels, nullptr) << "no readable PNG at " << file;
        int brightest = 0;
        // Skips the top quarter: at 135 by 240 that is 60 rows, or 135 * 60 * 4 = 32400 bytes. The
        // unary plus turns the bytes into int, since std::max needs one common type in its list.
        for (int i = width * (height / 4) * 4; i < width * height * 4; i += 4) brightest = std::max({brightest, +pixels[i], +pixels[i + 1], +pixels[i + 2]});
        stbi_image_free(pixels);
        EXPECT_GE(brightest, c.minBrightest);
        EXPECT_LE(brightest, c.maxBrightest);
    }
}

TEST(HeadlessRunTest, FailuresExitNonZeroNamingTheFile) {
    test::TempFolder folder;
    struct Case {
        std::string arguments;
        std::string named;
    };
    // The parent folder is not created, so the picture cannot be written there.
    const std::string unwritable = (folder.path() / "no-such-folder" / "shot.png").string();
    // The expected names also pin how the scene argument is resolved: a plain name becomes a
    // .scene under Scene, while a path ending in .prefab is looked up under Entity.
    const Case cases[] = {
        {"--headless --view-scene NoSuchScene", "Assets/Game/Scene/NoSuchScene.scene"},
        {"--headless --view-scene Nowhere/Thing.prefab", "Assets/Game/Entity/Nowhere/Thing.prefab"},
        {"--headless --view-scene ViewerTest --screenshot " + unwritable, unwritable},
    };
    for (const Case& c : cases) {
        RunResult run = RunGame(c.arguments);
        // EXPECT lets the remaining cases run after a failure, so the arguments are printed to
        // tell which one failed.
        EXPECT_NE(run.exitCode, 0) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

// Leaves out --headless on purpose and unsets the display variables along with SDL's driver
// choice, so the program must find out for itself that it cannot open a window.
TEST(HeadlessRunTest, WithoutADisplayTheGameRunsHeadlessByItself) {
    test::TempFolder data;
    RunResult run = RunGame("--seconds 1 --device-id e2e-device --data-dir " + data.path().string(),
                            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("headless run ended: 60 frames"), std::string::npos) << run.output;
}

// Plays the same level three times, varying just the command-line switch and DO_NOT_TRACK. The
// result line is expected every time, so switching analytics off must not affect play.
TEST(HeadlessRunTest, APlayedLevelPrintsItsResultAndLogsTheRaceUnlessAnalyticsAreOff) {
    struct Case {
        const char* extraArguments;
        const char* environment;
        bool logged;
    };
    // The first two cases unset DO_NOT_TRACK, so a value set on the machine running the tests
    // cannot decide their outcome.
    const Case cases[] = {
        {"", "env -u DO_NOT_TRACK", true},
        {"--no-analytics", "env -u DO_NOT_TRACK", false},
        {"", "env DO_NOT_TRACK=1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extraArguments) + " " + c.environment);
        // A new folder per case keeps the log of the logging run from being found by the ones that
        // must not log.
        test::TempFolder data;
        RunResult run =
            RunGame(std::string("--headless --play-level Level_1_2 --autopilot --device-id e2e-device "
                                "--data-dir ") +
                        data.path().string() + " " + c.extraArguments,
                    c.environment);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Level_1_2 is reported as level 1, stage 2. The text stops at "seconds=" so the time
        // taken is left open.
        EXPECT_NE(run.output.find("result level=1 stage=2 outcome=victory seconds="), std::string::npos)
            << run.output;
        const std::filesystem::path log = data.path() / "analytics.jsonl";
        if (!c.logged) {
            // A missing log and an empty one both count as nothing logged; the file is read only
            // once it is known to exist.
            EXPECT_FALSE(std::filesystem::exists(log) && !test::ReadBytes(log).empty());
            continue;
        }
        const std::string lines = test::ReadBytes(log);
        // Every release reports its hold time; the race lasts long enough for tap reports.
        EXPECT_NE(lines.find("\"event\":\"qrt_pri_progress_action\""), std::string::npos) << lines;
        EXPECT_NE(lines.find("\"event\":\"qrt_pri_progress_tap\""), std::string::npos) << lines;
    }
}

}  // namespace
