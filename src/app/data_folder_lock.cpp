/*
 * Proves that a folder can be written, then holds an exclusive flock on a file in it for the
 * object's lifetime. The probe comes before the lock, so an unusable folder is reported as such
 * and not as a locking problem. The process id in the lock file only feeds the message a second
 * run shows.
 */
#include "app/data_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Game::App {

namespace {

[[noreturn]] void FailFolder(const std::filesystem::path& folder, const std::string& reason) {
    throw std::runtime_error(
        fmt::format("the data folder {0} cannot be written: {1}", folder.string(), reason));
}

// Writes all of `text` to `fd`; false on any error (errno says which).
bool WriteAll(int fd, std::string_view text) {
    // write may take only part of the text, so the loop drops what was written and goes on; a call
    // interrupted by a signal is repeated.
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Creates, writes, syncs and removes a file of our own: what every save does, minus the rename.
void Probe(const std::filesystem::path& folder) {
    // The process id in the name keeps the probes of two runs starting together apart.
    const std::filesystem::path probe = folder / fmt::format(".busgame-probe-{0}", ::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        FailFolder(folder,
                   fmt::format("cannot create {0}: {1}", probe.filename().string(), std::strerror(errno)));
    const bool written = WriteAll(fd, "probe\n") && ::fsync(fd) == 0;
    // Saved at once, since close and unlink may overwrite errno before the message is built.
    const int writeError = errno;
    ::close(fd);
    // Removed even when the write failed, so a failed probe does not leave its file behind.
    const bool removed = ::unlink(probe.c_str()) == 0;
    const int removeError = errno;
    if (!written)
        FailFolder(folder, fmt::format("cannot write {0}: {1}", probe.filename().string(),
                                       std::strerror(writeError)));
    if (!removed)
        FailFolder(folder, fmt::format("cannot remove {0}: {1}", probe.filename().string(),
                                       std::strerror(removeError)));
}

// The process id the holder wrote into the lock file, or "unknown".
std::string Holder(int fd) {
    // Reads at most 31 bytes and trims the line end, so "4321\n" gives "4321". The file is still
    // empty if the holder has locked it but not yet written its id.
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof(text) - 1, 0);
    std::string holder = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    return holder.empty() ? "unknown" : holder;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    Probe(folder);
    const std::filesystem::path path = folder / kFileName;
    // Opened without O_TRUNC: emptying the file before the lock is held would wipe the id of the
    // run that has it.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) FailFolder(folder, fmt::format("cannot open {0}: {1}", kFileName, std::strerror(errno)));
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other run
    // to end.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = error == EWOULDBLOCK ? Holder(fd_) : std::string();
        ::close(fd_);
        // The destructor does not run when a constructor throws, so each failure path closes the
        // descriptor itself.
        fd_ = -1;
        if (error == EWOULDBLOCK) {
            throw std::runtime_error(
                fmt::format("the data folder {0} is in use by another busgame run (process {1})",
                            folder.string(), holder));
        }
        FailFolder(folder, fmt::format("cannot lock {0}: {1}", kFileName, std::strerror(error)));
    }
    // Only for the message a second run shows; the lock itself is what counts.
    const std::string pid = fmt::format("{0}\n", ::getpid());
    // Emptied first because an earlier run's id may be longer: "99\n" written over "12345\n" would
    // leave "99\n45\n".
    if (::ftruncate(fd_, 0) != 0 || !WriteAll(fd_, pid)) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        FailFolder(folder, fmt::format("cannot write {0}: {1}", kFileName, std::strerror(error)));
    }
}

DataFolderLock::~DataFolderLock() {
    // Closing gives up the lock; the file itself stays in the folder for the next run.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace Game::App
