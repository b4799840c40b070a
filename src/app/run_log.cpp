/*
 * Sends a run's log lines to the console and to a file through one shared list of sinks, for as
 * long as a single object lives. Construction renames the last log first, because opening the new
 * one would empty it, and only then adds the file sink and sets the levels, so a failure to rename
 * or open is thrown with the logging still unchanged. Destruction undoes the sink and the levels.
 */
#include "app/run_log.h"

#include <fmt/format.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/engine/engine_log.h"

namespace Game::App {

namespace {

// Writes each line to an open file and flushes it at once. A failed write is dropped: the log never
// ends the game.
class LineFlushedFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit LineFlushedFileSink(std::FILE* file) : file_(file) {}
    ~LineFlushedFileSink() override { std::fclose(file_); }
    LineFlushedFileSink(const LineFlushedFileSink&) = delete;
    LineFlushedFileSink& operator=(const LineFlushedFileSink&) = delete;

protected:
    // The base sink holds its mutex around this call, so lines logged from several threads do not
    // mix in the file.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fflush(file_);
    }
    void flush_() override { std::fflush(file_); }

private:
    std::FILE* file_;
};

[[noreturn]] void FailFolder(const std::filesystem::path& folder, const std::string& reason) {
    throw std::runtime_error(
        fmt::format("cannot write the log in the data folder {0}: {1}", folder.string(), reason));
}

// Renames the last run's log over the one before it, if there is a last one.
void KeepPreviousLog(const std::filesystem::path& folder) {
    const std::filesystem::path current = folder / RunLog::kFileName;
    std::error_code error;
    // The name is examined without following a link, so even a dangling symlink counts as a log to
    // keep. On a first run nothing is there and nothing is renamed.
    if (!std::filesystem::exists(std::filesystem::symlink_status(current, error))) return;
    std::filesystem::rename(current, folder / RunLog::kPreviousFileName, error);
    if (error) {
        FailFolder(folder, fmt::format("cannot keep {0} as {1}: {2}", RunLog::kFileName,
                                       RunLog::kPreviousFileName, error.message()));
    }
}

}  // namespace

// The initialisers read both levels before the body changes them; the destructor relies on these
// values.
RunLog::RunLog(const std::filesystem::path& dataFolder, spdlog::level::level_enum consoleLevel)
    : previousConsoleLevel_(rt::ConsoleLogSink()->level()), previousLoggerLevel_(spdlog::get_level()) {
    KeepPreviousLog(dataFolder);
    const std::filesystem::path path = dataFolder / kFileName;
    std::FILE* file = std::fopen(path.c_str(), "we");
    if (file == nullptr)
        FailFolder(dataFolder, fmt::format("cannot open {0}: {1}", kFileName, std::strerror(errno)));
    file_ = std::make_shared<LineFlushedFileSink>(file);

    // Levels count up from trace (0) and debug (1), so a console at warn (3) leaves the file at
    // debug, while a console at trace brings the file down to trace as well.
    const spdlog::level::level_enum fileLevel = std::min(consoleLevel, spdlog::level::debug);
    file_->set_level(fileLevel);
    rt::ConsoleLogSink()->set_level(consoleLevel);
    rt::LogSinks()->add_sink(file_);
    rt::RouteDefaultLoggerToLogSinks();
    // Loggers drop what is below their own level before any sink sees it.
    spdlog::set_level(fileLevel);
}

RunLog::~RunLog() {
    // The sink leaves the shared list before the member is released, so no logger reaches it
    // through the list once its file is closed.
    rt::LogSinks()->remove_sink(file_);
    rt::ConsoleLogSink()->set_level(previousConsoleLevel_);
    spdlog::set_level(previousLoggerLevel_);
}

// Calls the sink directly, past the loggers and the shared list. Level checks happen in those, not
// in the sink's log(), so the line is written whatever the levels are.
void RunLog::WriteToFileOnly(std::string_view line) {
    file_->log(spdlog::details::log_msg(spdlog::source_loc{}, "", spdlog::level::err, line));
}

}  // namespace Game::App
