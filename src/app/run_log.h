#pragma once

#include <spdlog/common.h>

#include <filesystem>
#include <string_view>

namespace Game::App {

// The log of one run. Every logger of the program (the engine's, the framework's, spdlog's default)
// writes to both the console, which shows `consoleLevel` and up, and `player.log` in the data folder,
// which takes debug lines and up (trace lines too when the console asks for them). At start the
// previous run's file becomes `player-prev.log`, replacing the one before. Every line is flushed as it
// is written, so a crash loses none. Main thread; one at a time.
class RunLog {
public:
    static constexpr std::string_view kFileName = "player.log";
    static constexpr std::string_view kPreviousFileName = "player-prev.log";

    // Throws std::runtime_error naming `dataFolder` when the previous log cannot be kept or the new
    // one cannot be opened.
    RunLog(const std::filesystem::path& dataFolder, spdlog::level::level_enum consoleLevel);
    // Closes the file and puts the console and logger levels back as they were.
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // Writes `line` to the file only, at error level: the program's last words, which it prints on
    // stderr itself.
    void WriteToFileOnly(std::string_view line);

private:
    spdlog::sink_ptr file_;
    spdlog::level::level_enum previousConsoleLevel_;
    spdlog::level::level_enum previousLoggerLevel_;  // spdlog's level for every registered logger
};

}  // namespace Game::App
