/*
 * Checks the log file that lives as long as a RunLog object. Constructing one moves the last run's
 * log to the previous name, starts a new file and attaches it to the program's loggers; destroying
 * it detaches them again. The tests therefore keep each RunLog in its own block and read the files
 * after it closes. The file and the console have separate levels, and a folder that cannot take
 * the log makes the constructor throw.
 */
#include "app/run_log.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/engine/engine_log.h"
#include "platform/framework/framework_log.h"
#include "support/temp_folder.h"

namespace {

using Game::App::RunLog;

std::string LogFile(const test::TempFolder& folder, std::string_view name) {
    return test::ReadBytes(folder.path() / name);
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Three generations pass through two names: the oldest text is overwritten, the last run's moves
// to the previous name, and the new run starts an empty file.
TEST(RunLogTest, EachRunKeepsThePreviousRunsLogAndReplacesTheOneBefore) {
    test::TempFolder data;
    test::WriteBytes(data.path() / RunLog::kPreviousFileName, "the run before last\n");
    test::WriteBytes(data.path() / RunLog::kFileName, "the last run\n");

    {
        // The block ends the RunLog before the files are read, so everything logged has been
        // written out by then.
        RunLog log(data.path(), spdlog::level::info);
        rt::EngineLog().info("first run");
    }
    EXPECT_EQ(LogFile(data, RunLog::kPreviousFileName), "the last run\n");
    const std::string first = LogFile(data, RunLog::kFileName);
    EXPECT_TRUE(Has(first, "first run")) << first;
    EXPECT_FALSE(Has(first, "the last run")) << first;

    {
        RunLog log(data.path(), spdlog::level::info);
        rt::EngineLog().info("second run");
    }
    // Compared with the whole text of the first log, so a cut or extended copy would fail.
    EXPECT_EQ(LogFile(data, RunLog::kPreviousFileName), first);
    EXPECT_TRUE(Has(LogFile(data, RunLog::kFileName), "second run"));

    // Closed: nothing reaches the file any more.
    rt::EngineLog().error("after the run");
    // The loggers outlive the RunLog and can still be called, but they must no longer hold on to
    // its file.
    EXPECT_FALSE(Has(LogFile(data, RunLog::kFileName), "after the run"));
}

TEST(RunLogTest, TheFileTakesDebugLinesFromEveryLoggerWhateverTheConsoleShows) {
    struct Case {
        spdlog::level::level_enum console;
        bool consoleShowsDebug;
        bool traceInFile;
    };
    // The file takes debug lines at the least and follows the console only when that asks for
    // more: info, off and debug all give a debug file, trace gives a trace file.
    const Case cases[] = {
        {spdlog::level::info, false, false},
        {spdlog::level::off, false, false},
        {spdlog::level::debug, true, false},
        {spdlog::level::trace, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(spdlog::level::to_string_view(c.console).data());
        test::TempFolder data;
        // Capture starts before the RunLog exists and ends after it is gone, so output from its
        // opening and closing is included.
        testing::internal::CaptureStderr();
        {
            RunLog log(data.path(), c.console);
            rt::EngineLog().debug("engine debug line");
            rt::FrameworkLog().debug("framework debug line");
            spdlog::debug("default debug line");
            // A logger fetched by name while the log is open must reach the file too, not just the
            // engine, framework and default ones.
            rt::SharedLogger("busgame-test")->debug("other debug line");
            rt::EngineLog().trace("engine trace line");
            rt::FrameworkLog().warn("framework warning");
            log.WriteToFileOnly("last words");
        }
        const std::string console = testing::internal::GetCapturedStderr();
        const std::string file = LogFile(data, RunLog::kFileName);
        for (const char* line : {"engine debug line", "framework debug line", "default debug line",
                                 "other debug line", "framework warning", "last words"}) {
            EXPECT_TRUE(Has(file, line)) << line << "\n" << file;
        }
        // Pins the order of logger name and level in the line, which the whole-program tests also
        // search for.
        EXPECT_TRUE(Has(file, "[engine] [debug] engine debug line")) << file;
        EXPECT_EQ(Has(file, "engine trace line"), c.traceInFile) << file;

        EXPECT_EQ(Has(console, "engine debug line"), c.consoleShowsDebug) << console;
        EXPECT_EQ(Has(console, "default debug line"), c.consoleShowsDebug) << console;
        // A warning passes at info, debug and trace, so off is the one level that hides it.
        EXPECT_EQ(Has(console, "framework warning"), c.console != spdlog::level::off) << console;
        // WriteToFileOnly must stay off the console even at trace, where everything else is shown.
        EXPECT_FALSE(Has(console, "last words")) << console;
    }
}

TEST(RunLogTest, AFolderThatCannotHoldTheLogFailsNamingIt) {
    test::TempFolder data;
    // The previous log's name is taken by a folder with something in it, so the last log cannot move there.
    test::WriteBytes(data.path() / RunLog::kPreviousFileName / "kept", "");
    test::WriteBytes(data.path() / RunLog::kFileName, "the last run\n");
    try {
        RunLog log(data.path(), spdlog::level::info);
        // Reached only if the constructor did not throw; FAIL then returns from the test at once.
        FAIL() << "the log opened";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_TRUE(Has(message, "data folder " + data.path().string())) << message;
        // The message must name the blocked file as well as the folder, so the user can tell what
        // is in the way.
        EXPECT_TRUE(Has(message, std::string(RunLog::kPreviousFileName))) << message;
    }
    // The last run's log is left as it was.
    EXPECT_EQ(LogFile(data, RunLog::kFileName), "the last run\n");
}

}  // namespace
