#include "OpenFileLock.h"

#include "LockFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t ownerReadsAndWrites = 0600;

} // namespace

WholeFileLock lockWholeFile(int fd, short type) {
    if (LockFileSeam* seam = lockFileSeam(); seam != nullptr && seam->lockError() != 0) {
        errno = seam->lockError();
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

WholeFileLock testWholeFileLock(int fd, short type) {
    if (LockFileSeam* seam = lockFileSeam(); seam != nullptr && seam->lockError() != 0) {
        errno = seam->lockError();
        return WholeFileLock::Unavailable;
    }
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return WholeFileLock::Unavailable;
    return lock.l_type == F_UNLCK ? WholeFileLock::Taken : WholeFileLock::Held;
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
    return S_ISREG(lock.st_mode) && lock.st_nlink == 1 && lock.st_uid == ::geteuid() &&
           (lock.st_mode & 07777 & ~lockFileMode(guarded, lock.st_gid)) == 0;
}

} // namespace platform
