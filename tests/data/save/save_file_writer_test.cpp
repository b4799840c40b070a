/*
 * Checks that SaveFileWriter::Replace swaps a save file as a whole or leaves the old one alone.
 * Replace writes to a temporary file beside the target, calls the BeforeRename hook and then
 * renames. The tests break that path before the write and, through an overridden hook, just before
 * the rename, then look at the error, the target and the temporary path.
 */
#include "data/save/save_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "save_test_support.h"

namespace Game {
namespace {

namespace fs = std::filesystem;

// Fails between the write and the rename, after checking the temporary file is complete.
class FailBeforeRename : public SaveFileWriter {
public:
    // Captured inside the hook, because the temporary file is gone by the time Replace has failed.
    std::string seenInTemporary;

protected:
    void BeforeRename(const fs::path& temporary) override {
        seenInTemporary = test::ReadBytes(temporary);
        throw std::runtime_error("power cut");
    }
};

// Returns the message of the failure, or an empty string if Replace succeeded. An empty result
// contains no path, so the callers' find checks fail then too. Exceptions of other types pass
// through and fail the test.
std::string ErrorOf(SaveFileWriter& writer, const fs::path& file, std::string_view bytes) {
    try {
        writer.Replace(file, bytes);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

TEST(SaveFileWriterTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "save.dat";
    SaveFileWriter writer;
    // Longer than the second save on purpose: overwriting in place without truncating would leave
    // "second longer contents".
    writer.Replace(file, "first, longer contents");
    writer.Replace(file, "second");
    EXPECT_EQ(test::ReadBytes(file), "second");
    EXPECT_FALSE(fs::exists(SaveFileWriter::TemporaryPath(file)));
    EXPECT_EQ(SaveFileWriter::TemporaryPath(file), folder.path() / "save.dat.tmp");
}

TEST(SaveFileWriterTest, AFailureBetweenWriteAndRenameKeepsTheOldFile) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "save.dat";
    test::WriteBytes(file, "old save");

    FailBeforeRename writer;
    const std::string error = ErrorOf(writer, file, "new save");
    EXPECT_EQ(writer.seenInTemporary, "new save") << "written in full before the rename";
    // Replace has to add the path while keeping the original cause, since the hook's own message
    // names no file.
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("power cut"), std::string::npos) << error;
    EXPECT_EQ(test::ReadBytes(file), "old save");
    EXPECT_FALSE(fs::exists(SaveFileWriter::TemporaryPath(file))) << "the half-done save is cleaned up";
}

TEST(SaveFileWriterTest, FailuresBeforeAnythingIsWrittenNameTheFileAndTouchNothing) {
    struct Case {
        const char* name;
        // Sets up the obstacle inside the given folder as well.
        std::function<fs::path(const fs::path& folder)> prepare;  // returns the file to save
    };
    const Case cases[] = {
        {"missing folder", [](const fs::path& folder) { return folder / "gone" / "save.dat"; }},
        {"temporary path taken by a folder",
         [](const fs::path& folder) {
             fs::create_directory(folder / "save.dat.tmp");
             return folder / "save.dat";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so one obstacle cannot affect the next.
        test::TempFolder folder;
        const fs::path file = c.prepare(folder.path());
        // With the parent folder missing there is no old save to protect; the check at the end is
        // then that none appeared.
        if (fs::exists(file.parent_path())) test::WriteBytes(file, "old save");

        SaveFileWriter writer;
        const std::string error = ErrorOf(writer, file, "new save");
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        if (fs::exists(file.parent_path())) {
            EXPECT_EQ(test::ReadBytes(file), "old save");
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
    }
}

TEST(SaveFileWriterTest, AFolderStandingInTheTemporarysPlaceIsNotRemoved) {
    test::TempFolder folder;
    // Left empty on purpose: std::filesystem::remove also deletes empty folders, so cleaning up
    // without regard to who made the path would take it away.
    fs::create_directory(folder.path() / "save.dat.tmp");
    SaveFileWriter writer;
    EXPECT_THROW(writer.Replace(folder.path() / "save.dat", "bytes"), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(folder.path() / "save.dat.tmp"));
}

}  // namespace
}  // namespace Game
