// busgame --console ACTION over the real program: headless, once the first level has loaded.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/save/save_file_codec.h"
#include "fresh_save_record.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

constexpr const char* kDevice = "console-device";

// Each run of the program gets the same device id, start time and data folder, so a second run
// finds the save of the first and can decode it.
class ConsoleCommandTest : public ::testing::Test {
protected:
    std::string DataOptions() const {
        return std::string(" --device-id ") + kDevice + " --utc-start 1766000000 --data-dir " +
               data.path().string();
    }
    std::optional<Game::PersistenceData> Saved() const {
        // The device id's bytes are the key of the save. The span only views them, so the string
        // has to be a named local that lives through the Decode call.
        const std::string key = kDevice;
        return Game::SaveFileCodec::Decode(
            test::ReadBytes(data.path() / "save.dat"),
            std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()), false);
    }
    // One level played and settled by the autopilot: the save holds progress.
    void PlayALevel() {
        const test::ProgramRun run = test::RunGame("--headless --autopilot --levels 1" + DataOptions());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::optional<Game::PersistenceData> played = Saved();
        ASSERT_TRUE(played.has_value());
        ASSERT_EQ(played->gameLaunchTimes, 1u);
        ASSERT_GT(played->totalGameTime, 1u);
    }

    test::TempFolder data;
};

TEST_F(ConsoleCommandTest, ClearingTheSaveAfterAPlayedLevelLeavesAFreshRecord) {
    PlayALevel();
    const test::ProgramRun run = test::RunGame("--console 清空存档" + DataOptions());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Exit code 0 is not enough: this line in the output shows that the run reached its normal
    // end, where the new record is written.
    EXPECT_NE(run.output.find("headless run ended"), std::string::npos) << run.output;
    const std::optional<Game::PersistenceData> saved = Saved();
    ASSERT_TRUE(saved.has_value()) << "the save does not decode with this device's key";
    test::ExpectFreshSavedRecord(*saved);
}

TEST_F(ConsoleCommandTest, AnUnknownActionEndsTheRunWithOneLineAndKeepsTheSave) {
    PlayALevel();
    const std::optional<Game::PersistenceData> before = Saved();
    const test::ProgramRun run = test::RunGame("--console nope" + DataOptions());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(test::LastLine(run.err),
              "busgame: --console: no debug console action 'nope'; the actions are: 清空存档");
    const std::optional<Game::PersistenceData> after = Saved();
    ASSERT_TRUE(after.has_value());
    // The refused run still counts as a launch and is saved, so the count goes from 1 to 2 while
    // the level and the coins stay as they were.
    EXPECT_EQ(after->gameLaunchTimes, 2u);
    EXPECT_EQ(after->passLevel, before->passLevel);
    EXPECT_EQ(after->coin, before->coin);
}

TEST_F(ConsoleCommandTest, AnEmptyActionIsAUsageError) {
    const test::ProgramRun run = test::RunGame("--console ''" + DataOptions());
    // A usage error exits with 2, an unknown action with 1. The missing save file shows that the
    // run stopped before anything was stored.
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(test::LastLine(run.err).find("--console"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(data.path() / "save.dat"));
}

}  // namespace
