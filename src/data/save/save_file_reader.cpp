/*
 * Turns whatever stands at the save's path into a state the loader can act on, and renames a save
 * that has to be kept. ReadSaveFile reports disk failures through the returned state and problem
 * text, while MoveSaveAside throws. Nothing is remembered between calls: the next free copy name
 * is found by probing the folder each time.
 */
#include "data/save/save_file_reader.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace Game {

namespace {

// Copies kept beside one save before the folder is taken to be full of them.
constexpr int kMaxKeptCopies = 1000;

std::filesystem::path KeptCopyPath(const std::filesystem::path& file, int index) {
    std::filesystem::path copy = file;
    copy += index == 0 ? std::string(".bad") : fmt::format(".bad.{0}", index);
    return copy;
}

}  // namespace

SaveFileContents ReadSaveFile(const std::filesystem::path& file) {
    SaveFileContents contents;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
    // Tested before `error`, because a missing path may set the error code as well. A dangling
    // link is not "not found" here, so it ends as Unreadable below, not as a first launch.
    if (status.type() == std::filesystem::file_type::not_found) return contents;
    contents.state = SaveFileContents::State::Unreadable;
    if (error) {
        contents.problem = error.message();
        return contents;
    }
    // A folder or a device in the save's place is kept as it is, not read (a FIFO would block).
    if (!std::filesystem::is_regular_file(std::filesystem::status(file, error))) {
        contents.problem = "is not a regular file";
        return contents;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        contents.problem = std::strerror(errno);
        return contents;
    }
    std::array<char, 4096> chunk{};
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            contents.problem = std::strerror(errno);
            // Drops the chunks read so far, so a caller never sees part of a save.
            contents.bytes.clear();
            ::close(fd);
            return contents;
        }
        if (n == 0) break;
        contents.bytes.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Reached only at end of file; an empty file is Read with no bytes.
    contents.state = SaveFileContents::State::Read;
    return contents;
}

std::filesystem::path MoveSaveAside(const std::filesystem::path& file) {
    for (int index = 0; index < kMaxKeptCopies; ++index) {
        const std::filesystem::path copy = KeptCopyPath(file, index);
        std::error_code error;
        // std::rename silently replaces an existing file, so a name counts as taken even when it
        // is a dangling link.
        if (std::filesystem::exists(std::filesystem::symlink_status(copy, error))) continue;
        if (std::rename(file.c_str(), copy.c_str()) != 0) {
            throw std::runtime_error(fmt::format("cannot move {0} aside to {1}: {2}", file.string(),
                                                 copy.string(), std::strerror(errno)));
        }
        return copy;
    }
    throw std::runtime_error(fmt::format("cannot move {0} aside: {1} copies of it are kept already",
                                         file.string(), kMaxKeptCopies));
}

}  // namespace Game
