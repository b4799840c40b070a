// Runs the real program headless, as a player's machine would, and checks what it leaves behind.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "data/save/save_file_codec.h"
#include "support/temp_folder.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunGame(const std::string& arguments) {
    std::string command = std::string(BUSGAME_EXECUTABLE) + " " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 512> chunk{};
    while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) result.output += chunk.data();
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(HeadlessRunTest, TwoLaunchesLeaveASaveCountingTwoLaunches) {
    test::TempFolder data;
    const std::string arguments = "--headless --seconds 2 --device-id e2e-device --utc-start 1766000000 --data-dir " +
                                  data.path().string();
    for (int launch = 1; launch <= 2; ++launch) {
        RunResult run = RunGame(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("headless run ended: 120 frames"), std::string::npos) << run.output;
    }

    std::string file = test::ReadBytes(data.path() / "save.dat");
    const std::string key = "e2e-device";
    auto record = Game::SaveFileCodec::Decode(
        file, std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()), false);
    ASSERT_TRUE(record.has_value()) << "the save does not decode with this device's key";
    EXPECT_EQ(record->gameLaunchTimes, 2u);
    EXPECT_EQ(record->firstLaunchGameUtcTimestamp, 1766000000.0);
    EXPECT_EQ(record->dataVersion, 1);
}

TEST(HeadlessRunTest, AMissingAssetStoreExitsNonZeroNamingIt) {
    test::TempFolder empty;
    RunResult run = RunGame("--headless --seconds 1 --assets " + empty.path().string());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find((empty.path() / "Game").string()), std::string::npos) << run.output;
}

}  // namespace
