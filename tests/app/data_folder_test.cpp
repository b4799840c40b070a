// The real program and its data folder: a folder it cannot use stops it at start-up, a second run on
// a folder in use is refused, every quit signal still ends with the exit save, a save it cannot
// write fails the run naming the file, and a save it cannot read is kept beside the new record.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/program_run.h"
#include "support/temp_folder.h"
#include "unprivileged.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Plain-text saves, so the tests read them as JSON.
std::string Arguments(const fs::path& data, const std::string& arguments) {
    return "--headless --editor-mode --device-id e2e-device " + arguments + " --data-dir " + data.string();
}

// A run that goes on until it is signalled (at most two minutes), started in the background.
class BackgroundRun {
public:
    // Launched with the async policy so that the program starts now; a deferred task would wait
    // for get(). The lambda copies the path because the thread can outlive the caller's reference.
    // Destroying the future waits for the thread, so a test that leaves early still blocks until
    // the program ends, which the timeout bounds.
    explicit BackgroundRun(const fs::path& data)
        : run(std::async(
              std::launch::async,
              [data] { return test::RunGame(Arguments(data, "--seconds 1000000"), "timeout 120"); })),
          lockFile(data / "busgame.lock") {}

    // The program's process id once it holds the folder and the game has started, or 0.
    pid_t WaitUntilPlaying(const fs::path& data) {
        using namespace std::chrono_literals;
        // Shorter than the 120 s the program itself is given, so a run that never gets going is
        // reported here first.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline) {
            // Looked at again on each pass; an empty text means that the lock has not been written
            // yet.
            const std::string pid = test::ReadBytes(lockFile);
            // The first analytics line is sent once the save is loaded.
            if (!pid.empty() && fs::exists(data / "analytics.jsonl"))
                return static_cast<pid_t>(std::stol(pid));
            // Serves both as the pause between two looks and as the check for a program that has
            // ended early, in which case waiting on would be pointless.
            if (run.wait_for(50ms) == std::future_status::ready) return 0;
        }
        return 0;
    }
    // Blocks until the program has ended and may be called once, since get() empties the future.
    // The calls inside ASSERT messages do not break this: they are evaluated only on failure, and
    // the test returns right after.
    test::ProgramRun Finish() { return run.get(); }

private:
    std::future<test::ProgramRun> run;
    fs::path lockFile;
};

TEST(DataFolderTest, AFolderThatCannotBeWrittenStopsTheRunAtStartUp) {
    test::TempFolder folder;
    const fs::path data = folder.path() / "read-only";
    fs::create_directories(data);
    // The owner may list and enter the folder but create nothing in it. Root is not held back by
    // these bits.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    const test::ProgramRun run =
        test::RunGame(Arguments(data, "--seconds 5"), test::WithoutPermissionBypass());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(
        Has(test::LastLine(run.err), "busgame: the data folder " + data.string() + " cannot be written"))
        << run.err;
    EXPECT_FALSE(Has(run.out, "run ended")) << "stopped before the game started";
    // Removing entries from a folder needs write permission on it, so the mode is restored before
    // the TempFolder goes out of scope.
    fs::permissions(data, fs::perms::owner_all);
}

TEST(DataFolderTest, AnExitSaveThatFailsEndsTheRunNonZeroNamingTheFile) {
    struct Case {
        const char* name;
        void (*block)(const fs::path& temporary);  // spoils the file every save writes first
    };
    // The two cases fail at different moments. A folder cannot be opened as a file for writing,
    // and its content keeps a simple remove from clearing it away. The Linux device /dev/full
    // opens normally and reports a full disk only when data is written.
    const Case cases[] = {
        {"a folder in the way", [](const fs::path& temporary) { fs::create_directories(temporary / "x"); }},
        {"a full disk", [](const fs::path& temporary) { fs::create_symlink("/dev/full", temporary); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder data;
        c.block(data.path() / "save.dat.tmp");
        const test::ProgramRun run = test::RunGame(Arguments(data.path(), "--seconds 2"));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(Has(run.out, "run ended")) << "an orderly exit: " << run.output;
        const std::string last = test::LastLine(run.err);
        EXPECT_TRUE(
            Has(last, "busgame: the last save failed: cannot save " + (data.path() / "save.dat").string()))
            << run.err;
        // Drops the nine characters of "busgame: ", since the log is searched for the message
        // without that prefix.
        EXPECT_TRUE(Has(test::ReadBytes(data.path() / "player.log"), last.substr(9)))
            << "kept in the log too";
    }
}

TEST(DataFolderTest, ASecondRunOnAFolderInUseIsRefusedAndTheFirstGoesOnUntouched) {
    test::TempFolder data;
    BackgroundRun first(data.path());
    const pid_t pid = first.WaitUntilPlaying(data.path());
    ASSERT_NE(pid, 0) << first.Finish().output;

    const test::ProgramRun second = test::RunGame(Arguments(data.path(), "--seconds 1"));
    EXPECT_EQ(second.exitCode, 1) << second.output;
    // The process number in the message must be the one read from the lock file, which ties the
    // refusal to the first run and not to some leftover.
    EXPECT_TRUE(Has(test::LastLine(second.err), "busgame: the data folder " + data.path().string() +
                                                    " is in use by another busgame run (process " +
                                                    std::to_string(pid) + ")"))
        << second.err;
    EXPECT_FALSE(fs::exists(data.path() / "player-prev.log")) << "the first run's log was not moved";

    ::kill(pid, SIGTERM);
    // The save may be read only after this returns, because the exit save is written while the
    // program shuts down.
    const test::ProgramRun firstRun = first.Finish();
    EXPECT_EQ(firstRun.exitCode, 0) << firstRun.output;
    EXPECT_EQ(nlohmann::json::parse(test::ReadBytes(data.path() / "save.dat"))["gameLaunchTimes"], 1)
        << "one launch, saved on exit";

    // The count reaches 2 and not 3, which shows that the refused run left no launch behind in the
    // save.
    const test::ProgramRun later = test::RunGame(Arguments(data.path(), "--seconds 1"));
    EXPECT_EQ(later.exitCode, 0) << "the folder is free again: " << later.output;
    EXPECT_EQ(nlohmann::json::parse(test::ReadBytes(data.path() / "save.dat"))["gameLaunchTimes"], 2);
}

TEST(DataFolderTest, EveryQuitSignalEndsTheRunInOrderWithItsExitSave) {
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        // A new folder for each signal, so that the launch count is 1 every time and no earlier
        // save can stand in for a missing one.
        test::TempFolder data;
        BackgroundRun run(data.path());
        const pid_t pid = run.WaitUntilPlaying(data.path());
        ASSERT_NE(pid, 0) << run.Finish().output;
        ::kill(pid, signal);
        const test::ProgramRun ended = run.Finish();
        // A process killed by the signal's default action would not end with 0, so this shows that
        // the program caught the signal and left in its own way.
        EXPECT_EQ(ended.exitCode, 0) << ended.output;
        EXPECT_TRUE(Has(ended.out, "stopped by signal")) << ended.output;
        EXPECT_EQ(nlohmann::json::parse(test::ReadBytes(data.path() / "save.dat"))["gameLaunchTimes"], 1);
    }
}

TEST(DataFolderTest, ASaveThatCannotBeReadSurvivesAsACopyBesideTheNewRecord) {
    test::TempFolder data;
    const fs::path save = data.path() / "save.dat";
    const std::string damaged = R"({"coin": 120, "level": 4, "stage": )";  // cut off mid-write
    test::WriteBytes(save, damaged);
    const test::ProgramRun first = test::RunGame(Arguments(data.path(), "--seconds 1"));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Compared byte for byte: the copy has to keep the damaged text as it was, not a repaired form
    // of it.
    EXPECT_EQ(test::ReadBytes(data.path() / "save.dat.bad"), damaged);
    EXPECT_EQ(nlohmann::json::parse(test::ReadBytes(save))["gameLaunchTimes"], 1) << "a new record";
    const std::string log = test::ReadBytes(data.path() / "player.log");
    EXPECT_TRUE(Has(log, "the save " + save.string() + " cannot be read (save.dat: not valid JSON")) << log;
    EXPECT_TRUE(Has(log, "kept as " + (data.path() / "save.dat.bad").string())) << log;

    // A save the program may not open is moved whole, beside the earlier copy.
    const std::string locked = R"({"coin": 300})";
    // Replaces the new record left by the first run, so the second run meets an unreadable save
    // while save.dat.bad is already taken.
    test::WriteBytes(save, locked);
    // Renaming a file needs rights on its folder, not on the file itself, so a save that cannot be
    // opened can still be moved aside.
    fs::permissions(save, fs::perms::none);
    const test::ProgramRun second =
        test::RunGame(Arguments(data.path(), "--seconds 1"), test::WithoutPermissionBypass());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // The earlier copy stays and the second one gets a number, so repeated trouble does not
    // overwrite what was kept before.
    EXPECT_EQ(test::ReadBytes(data.path() / "save.dat.bad"), damaged);
    EXPECT_EQ(test::ReadBytes(data.path() / "save.dat.bad.1"), locked);
    EXPECT_TRUE(Has(test::ReadBytes(data.path() / "player.log"), "(Permission denied)"));
    // The 300 coins cannot be read, so the new record starts from zero.
    EXPECT_EQ(nlohmann::json::parse(test::ReadBytes(save))["coin"], 0);
}

TEST(DataFolderTest, AnUnreadableSaveThatCannotBeMovedIsNeverSavedOver) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the folder and the save to another user";
    // A shared folder with the sticky bit: this run may add files but not rename another user's.
    test::TempFolder folder;
    const fs::path data = folder.path() / "shared";
    const fs::path save = data / "save.dat";
    fs::create_directories(data);
    test::WriteBytes(save, R"({"coin": 300})");
    constexpr uid_t kOtherUser = 65534;
    // Both must change owner. In a sticky folder a file may be renamed by its own owner or by the
    // folder's owner, so a folder still belonging to this run would allow the move that the test
    // has to prevent.
    ASSERT_EQ(::chown(data.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chown(save.c_str(), kOtherUser, kOtherUser), 0);
    // The folder's mode lets others add files, so the save's temporary file is not what fails
    // here; the sticky bit guards only what is already there.
    fs::permissions(data, fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(save, fs::perms::none);

    const test::ProgramRun run =
        test::RunGame(Arguments(data, "--seconds 1"), test::WithoutPermissionBypass());
    // With the old save neither readable nor movable, writing a new one would destroy it, so the
    // run is expected to fail on saving instead.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(Has(test::LastLine(run.err), "cannot save " + save.string())) << run.err;
    // The test itself runs as root and can read the file despite its empty mode.
    EXPECT_EQ(test::ReadBytes(save), R"({"coin": 300})") << "left as it was";
    EXPECT_FALSE(fs::exists(data / "save.dat.bad"));
}

}  // namespace
