#pragma once

#include <filesystem>
#include <string_view>

namespace Game {

// Replaces a whole file so that the old contents survive any failure: the bytes go to "<file>.tmp"
// in the same folder, are flushed to the disk, and the temporary file is then renamed over the
// file (an atomic step on POSIX file systems), after which the folder is synced so the rename
// itself lasts. A power cut or a full disk therefore leaves either the old save or the new one,
// never a half-written file.
//
// Blocking file IO on the calling thread (the main thread, once per save).
class SaveFileWriter {
public:
    SaveFileWriter() = default;
    SaveFileWriter(const SaveFileWriter&) = delete;
    SaveFileWriter& operator=(const SaveFileWriter&) = delete;
    virtual ~SaveFileWriter() = default;

    // Throws std::runtime_error naming `file` when any step fails; `file` is then unchanged and the
    // temporary file this call wrote is removed again.
    void Replace(const std::filesystem::path& file, std::string_view bytes);

    // The temporary file Replace writes before renaming it over `file`.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& file);

protected:
    // Runs after the temporary file is complete and synced, just before the rename. Does nothing
    // here; tests derive from this class and throw from it to fail between write and rename.
    virtual void BeforeRename(const std::filesystem::path& /*temporary*/) {}
};

}  // namespace Game
