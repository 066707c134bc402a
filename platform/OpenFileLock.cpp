#include "OpenFileLock.h"

#include "FileSystem.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr mode_t ownerReadsAndWrites = 0600;
// mkostemp's "XXXXXX".
constexpr std::size_t temporarySuffixLength = 6;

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

// The file's final mode, then the test's look at the moment before it is
// named. False with errno when the mode cannot be given.
bool giveFinalMode(int fd, const std::filesystem::path& lockFile, const struct stat* guarded) {
    struct stat made {};
    if (::fstat(fd, &made) != 0 || ::fchmod(fd, lockFileMode(guarded, made.st_gid)) != 0)
        return false;
    if (lockFileMadeHook())
        lockFileMadeHook()(lockFile);
    return true;
}

// Closes fd and answers -1, errno kept.
int closeFailed(int fd) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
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
int makeUnnamedThenLink(const std::filesystem::path& lockFile, const struct stat* guarded) {
    const int fd =
        ::open(folderOf(lockFile).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, ownerReadsAndWrites);
    if (fd < 0)
        return -1;
    if (!giveFinalMode(fd, lockFile, guarded))
        return closeFailed(fd);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, lockFile.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return fd;
    return closeFailed(fd);
}

// Removes the temporary names beside the lock file that a process killed
// while making it left: the caller's empty files with no other name that
// nobody holds (a maker holds its temporary until it is named).
void removeLeftTemporaries(const std::filesystem::path& lockFile) {
    const int folder = ::open(folderOf(lockFile).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    const std::string prefix = lockFile.filename().string() + '.';
    for (const std::string& name : entryNames(folder)) {
        if (name.size() != prefix.size() + temporarySuffixLength || name.rfind(prefix, 0) != 0)
            continue;
        const int fd = ::openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        struct stat named {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
            status.st_nlink == 1 && status.st_size == 0 &&
            lockWholeFile(fd, F_WRLCK) == WholeFileLock::Taken &&
            ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(status, named))
            ::unlinkat(folder, name.c_str(), 0);
        ::close(fd);
    }
    ::close(folder);
}

// A file under a temporary name beside the lock file, held while it has
// that name, linked or renamed (never over an existing name) into place.
int makeNamedThenLink(const std::filesystem::path& lockFile, const struct stat* guarded) {
    removeLeftTemporaries(lockFile);
    std::string temp = lockFile.string() + '.' + std::string(temporarySuffixLength, 'X');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (lockWholeFile(fd, F_WRLCK) == WholeFileLock::Held ||
        !giveFinalMode(fd, lockFile, guarded)) {
        const int error = errno;
        ::unlink(temp.c_str());
        ::close(fd);
        errno = error;
        return -1;
    }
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

mode_t lockFileMode(const struct stat* guarded, gid_t lockGroup) {
    mode_t mode = ownerReadsAndWrites;
    if (guarded != nullptr && (guarded->st_mode & S_IWGRP) != 0 && guarded->st_gid == lockGroup)
        mode |= S_IRGRP | S_IWGRP;
    if (guarded != nullptr && (guarded->st_mode & S_IWOTH) != 0)
        mode |= S_IROTH | S_IWOTH;
    return mode;
}

bool isTrustedLockFile(const struct stat& lock, const struct stat* guarded) {
    const bool othersWrite = guarded != nullptr && (guarded->st_mode & (S_IWGRP | S_IWOTH)) != 0;
    const bool owner = lock.st_uid == ::geteuid() ||
                       (guarded != nullptr && lock.st_uid == guarded->st_uid) || othersWrite;
    return S_ISREG(lock.st_mode) && lock.st_nlink == 1 && owner &&
           (lock.st_mode & 07777 & ~lockFileMode(guarded, lock.st_gid)) == 0;
}

int makeLockFile(const std::filesystem::path& lockFile, const struct stat* guarded) {
    // Each way in turn, while the file system does not offer it.
    using Way = int (*)(const std::filesystem::path&, const struct stat*);
    constexpr std::array<Way, 2> ways{makeUnnamedThenLink, makeNamedThenLink};
    for (auto way = ways.begin() + std::clamp(waysLeftOut(), 0, int(ways.size()));
         way != ways.end(); ++way) {
        const int fd = (*way)(lockFile, guarded);
        if (fd >= 0 || !unsupportedHere(errno))
            return fd;
    }
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          ownerReadsAndWrites);
    if (fd >= 0 && !giveFinalMode(fd, lockFile, guarded)) {
        const int error = errno;
        ::unlink(lockFile.c_str());
        ::close(fd);
        errno = error;
        return -1;
    }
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
