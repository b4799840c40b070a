#pragma once

#include <filesystem>
#include <string>

namespace Game {

// What stands at the save's path before it is loaded.
struct SaveFileContents {
    enum class State {
        Missing,     // nothing there: a first launch
        Read,        // `bytes` hold the whole file
        Unreadable,  // something is there that could not be read; `problem` says why
    };
    State state = State::Missing;
    std::string bytes;
    std::string problem;  // e.g. "Permission denied", "is a folder, not a file"
};

// Reads the whole file at `file`. Never throws for what is on the disk. Blocking IO on the calling
// thread (once per launch).
SaveFileContents ReadSaveFile(const std::filesystem::path& file);

// Keeps a save that cannot be loaded by renaming it to the first free name of "<file>.bad",
// "<file>.bad.1", "<file>.bad.2", ..., so no earlier copy is ever replaced. Renaming needs no read
// permission, so an unreadable file is kept whole too. Returns the new path; throws
// std::runtime_error naming `file` when it cannot be moved.
std::filesystem::path MoveSaveAside(const std::filesystem::path& file);

}  // namespace Game
