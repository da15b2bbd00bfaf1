#include "engine/platform/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

FolderLock::~FolderLock() {
    Release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), held_(std::exchange(other.held_, false)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

void FolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the flock
    fd_ = -1;
    held_ = false;
}

FolderLock::Outcome FolderLock::TryAcquire(const std::filesystem::path& folder, FolderLock& lock, bool create,
                                           std::string* error) {
    lock.Release();
#ifdef __EMSCRIPTEN__
    // No lock file: only this tab uses this copy of the folder, and files outside the data
    // folder's own writes would not reach IndexedDB anyway.
    (void)create;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        if (error) *error = "the folder does not exist";
        return Outcome::Failed;
    }
    lock.held_ = true;
    return Outcome::Acquired;
#else
    const auto path = folder / kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return Outcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) return Outcome::HeldElsewhere;
        if (error) *error = std::strerror(code);
        return Outcome::Failed;
    }
    // The holder before us may have deleted the folder after we opened its lock file: a lock on a
    // file that is no longer there claims nothing.
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::stat(path.c_str(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
        ::close(fd);
        if (error) *error = "the folder was removed meanwhile";
        return Outcome::Failed;
    }
    lock.fd_ = fd;
    lock.held_ = true;
    return Outcome::Acquired;
#endif
}

}  // namespace engine
