#include "data/save/save_file_writer.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Game {

namespace {

[[noreturn]] void ThrowErrno(const char* step, const std::filesystem::path& target) {
    throw std::system_error(errno, std::generic_category(), fmt::format("{0} {1}", step, target.string()));
}

// Closes the descriptor when the scope ends early; Close() reports the error of a normal close.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    int get() const { return fd; }
    // True when the close succeeded.
    bool Close() {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

private:
    int fd;
};

// `created` turns true once the temporary file is ours to remove on failure.
void WriteAndSync(const std::filesystem::path& temporary, std::string_view bytes, bool& created) {
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0) ThrowErrno("cannot create", temporary);
    created = true;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowErrno("cannot write", temporary);
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(file.get()) != 0) ThrowErrno("cannot flush", temporary);
    if (!file.Close()) ThrowErrno("cannot close", temporary);
}

// Makes the rename itself durable. File systems that cannot sync a folder say EINVAL; the rename
// has happened either way.
void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) ThrowErrno("cannot open the folder", folder);
    if (::fsync(dir.get()) != 0 && errno != EINVAL) ThrowErrno("cannot flush the folder", folder);
}

}  // namespace

std::filesystem::path SaveFileWriter::TemporaryPath(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

void SaveFileWriter::Replace(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path temporary = TemporaryPath(file);
    bool created = false;  // never remove what stood in the temporary's place before this call
    try {
        WriteAndSync(temporary, bytes, created);
        BeforeRename(temporary);
        if (std::rename(temporary.c_str(), file.c_str()) != 0) ThrowErrno("cannot rename over", file);
        created = false;
        // The new save is in place from here on; a failure to make that last is still reported.
        SyncFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
    } catch (const std::exception& e) {
        if (created) std::remove(temporary.c_str());
        throw std::runtime_error(fmt::format("cannot save {0}: {1}", file.string(), e.what()));
    }
}

}  // namespace Game
