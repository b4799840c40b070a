// Option values that used to slip through (non-numbers, empty names, timelines with nothing to
// replay) are refused by the real program at once, with one line naming the option.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"
#include "unprivileged.h"

namespace {

// Plain, case-sensitive substring search.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(OptionRefusalTest, BadValuesExitTwoAtOnceWithOneLineNamingTheOptionAndFile) {
    test::TempFolder folder;
    const std::filesystem::path empty = folder.path() / "empty.txt";
    const std::filesystem::path comments = folder.path() / "comments.txt";
    const std::filesystem::path locked = folder.path() / "locked.txt";
    const std::filesystem::path broken = folder.path() / "broken.txt";
    test::WriteBytes(empty, "");
    // Comments and blank lines parse without error but leave no steps, so this file must be
    // refused like the empty one.
    test::WriteBytes(comments, "# hold from the start\n\n   # and let go later\n");
    // The content is a valid timeline, so only the missing read permission can cause the refusal.
    test::WriteBytes(locked, "down 1\nup 2\n");
    // Root can read a file whatever its mode, so this case depends on the WithoutPermissionBypass
    // prefix given to the run below.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // The bad time is on the second line, which is why ":2:" is expected after the file name.
    test::WriteBytes(broken, "down 1\nup soon\n");

    struct Case {
        std::string arguments;
        std::vector<std::string> words;  // each in the line
    };
    const std::string level = "--play-level Level_1_1 --input ";
    // Comparisons such as nan < 0 and nan > 0 are both false, so a plain range check lets nan
    // through; that is why several numeric options have a nan case. The quoted '' passes an empty
    // value, which differs from leaving the option out.
    const Case cases[] = {
        {"--headless --seconds nan", {"--seconds", "got nan"}},
        {"--headless --seconds -nan", {"--seconds", "got -nan"}},
        {"--headless --seconds 1 --frame-dt nan", {"--frame-dt", "got nan"}},
        {"--headless --seconds 1 --utc-start nan", {"--utc-start", "got nan"}},
        {"--headless --seconds 1 --utc-start inf", {"--utc-start", "got inf"}},
        {"--headless --screenshot " + (folder.path() / "s.png").string() + " --at nan", {"--at", "got nan"}},
        {"--headless --play-level ''", {"--play-level", "must name a level scene, got ''"}},
        {"--headless --seconds 1 --view-scene ''", {"--view-scene", "must name a scene"}},
        {level + empty.string(), {"--input", empty.string(), "no touch"}},
        {level + comments.string(), {"--input", comments.string(), "no touch"}},
        {level + locked.string(), {"--input", "cannot read " + locked.string(), "Permission denied"}},
        {level + broken.string(), {"--input", broken.string() + ":2:", "'soon' is not a time"}},
        {level + "''", {"--input", "no file ''"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Separate from the folder holding the timelines, and new for each case, so the save.dat
        // check covers this run alone.
        test::TempFolder data;
        // A refusal comes before anything loads; a hang would be killed and show as 124.
        const test::ProgramRun run = test::RunGame(c.arguments + " --data-dir " + data.path().string(),
                                                   "timeout 30 " + test::WithoutPermissionBypass());
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_EQ(run.out, "");
        // This has to stay fatal and come before the newline check: with empty output find returns
        // npos and size() - 1 wraps to the same value, so silence would pass as one line.
        ASSERT_TRUE(run.err.starts_with("busgame: ")) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
        // The words may appear anywhere in the line and in any order.
        for (const std::string& word : c.words) EXPECT_TRUE(Has(run.err, word)) << word << "\n" << run.err;
        EXPECT_FALSE(std::filesystem::exists(data.path() / "save.dat"));
    }
}

}  // namespace
