#include "OpenFileLock.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t everyoneReadsAndWrites = 0666;

std::function<void(const std::filesystem::path&)>& lockFileMadeHook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

int& injectedLockError() {
    static int error = 0;
    return error;
}

int& waysLeftOut() {
    static int count = 0;
    return count;
}

// The file's final mode, then the test's look at the moment before it is named.
void giveFinalMode(int fd, const std::filesystem::path& lockFile) {
    ::fchmod(fd, everyoneReadsAndWrites);
    if (lockFileMadeHook())
        lockFileMadeHook()(lockFile);
}

// Errors by which a file system says it cannot do a step at all.
bool unsupportedHere(int error) {
    return error == EOPNOTSUPP || error == EINVAL || error == EISDIR || error == EPERM ||
           error == ENOSYS || error == ENOENT;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// An unnamed file in the folder, linked into place through /proc. -1 with
// errno when a step fails.
int makeUnnamedThenLink(const std::filesystem::path& lockFile) {
    const int fd =
        ::open(folderOf(lockFile).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, everyoneReadsAndWrites);
    if (fd < 0)
        return -1;
    giveFinalMode(fd, lockFile);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, lockFile.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// A file under a temporary name beside the lock file, linked or renamed
// (never over an existing name) into place.
int makeNamedThenLink(const std::filesystem::path& lockFile) {
    std::string temp = lockFile.string() + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    giveFinalMode(fd, lockFile);
    bool placed = ::link(temp.c_str(), lockFile.c_str()) == 0;
    if (!placed && unsupportedHere(errno))
        placed =
            ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, lockFile.c_str(), RENAME_NOREPLACE) == 0;
    const int error = errno;
    ::unlink(temp.c_str());
    if (placed)
        return fd;
    ::close(fd);
    errno = error;
    return -1;
}

} // namespace

WholeFileLock lockWholeFile(int fd, short type) {
    if (injectedLockError() != 0) {
        errno = injectedLockError();
        return WholeFileLock::Unavailable;
    }
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return WholeFileLock::Taken;
    return errno == EAGAIN || errno == EACCES || errno == EINTR ? WholeFileLock::Held
                                                                : WholeFileLock::Unavailable;
}

bool setWholeFileLock(int fd, short type) {
    return lockWholeFile(fd, type) == WholeFileLock::Taken;
}

bool namesOpenFile(int fd, const std::filesystem::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int makeLockFile(const std::filesystem::path& lockFile) {
    // Each way in turn, while the file system does not offer it.
    using Way = int (*)(const std::filesystem::path&);
    constexpr std::array<Way, 2> ways{makeUnnamedThenLink, makeNamedThenLink};
    for (auto way = ways.begin() + std::clamp(waysLeftOut(), 0, int(ways.size()));
         way != ways.end(); ++way) {
        const int fd = (*way)(lockFile);
        if (fd >= 0 || !unsupportedHere(errno))
            return fd;
    }
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          everyoneReadsAndWrites);
    if (fd >= 0)
        giveFinalMode(fd, lockFile);
    return fd;
}

void setLockFileMadeHook(std::function<void(const std::filesystem::path&)> hook) {
    lockFileMadeHook() = std::move(hook);
}

void setLockErrorForTest(int error) {
    injectedLockError() = error;
}

void setLockFileWaysLeftOutForTest(int count) {
    waysLeftOut() = count;
}

} // namespace platform
