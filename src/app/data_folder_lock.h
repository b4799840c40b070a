#pragma once

#include <filesystem>
#include <string_view>

namespace Game::App {

// Holds the data folder for one run. Taking it first proves the folder usable (a probe file is
// created, written and removed), so a folder that cannot hold the save stops the run before any
// play is lost; then it locks the folder, so two runs never write the same save, log and temporary
// files. The lock is an advisory lock on `busgame.lock` in the folder, released by the kernel when
// the process ends however it ends, so a crashed run leaves nothing stale. Main thread; one per run.
class DataFolderLock {
public:
    static constexpr std::string_view kFileName = "busgame.lock";

    // Throws std::runtime_error naming the folder: "the data folder D cannot be written: ..." or
    // "the data folder D is in use by another busgame run (process N)".
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace Game::App
