/*
 * Sets and tests whole-file locks without waiting, and works out which mode a lock file may have.
 * Both lock functions go through one helper, where a seam can stand in for a failing system call.
 * isTrustedLockFile takes lockFileMode as its upper bound, so changing the mode rule also changes
 * which existing files are accepted.
 */
#include "OpenFileLock.h"

#include "LockFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t ownerReadsAndWrites = 0600;

// Sets (F_OFD_SETLK) or asks about (F_OFD_GETLK) a lock of `type` on the
// whole file open as fd; false with errno where the seam or the system
// refuses the call.
bool wholeFileLockCall(int fd, int command, struct flock* lock, short type) {
    if (LockFileSeam* seam = lockFileSeam(); seam != nullptr && seam->lockError() != 0) {
        errno = seam->lockError();
        return false;
    }
    *lock = {};
    lock->l_type = type;
    // Start and length stay zero, which covers the file to its end however far it grows.
    lock->l_whence = SEEK_SET;
    return ::fcntl(fd, command, lock) == 0;
}

} // namespace

WholeFileLock lockWholeFile(int fd, short type) {
    struct flock lock {};
    if (wholeFileLockCall(fd, F_OFD_SETLK, &lock, type))
        return WholeFileLock::Taken;
    // An error from the seam always means Unavailable, even EAGAIN; errno decides only for real
    // calls.
    const bool seamRefused = lockFileSeam() != nullptr && lockFileSeam()->lockError() != 0;
    return !seamRefused && (errno == EAGAIN || errno == EACCES || errno == EINTR)
               ? WholeFileLock::Held
               : WholeFileLock::Unavailable;
}

bool setWholeFileLock(int fd, short type) {
    return lockWholeFile(fd, type) == WholeFileLock::Taken;
}

WholeFileLock testWholeFileLock(int fd, short type) {
    struct flock lock {};
    if (!wholeFileLockCall(fd, F_OFD_GETLK, &lock, type))
        return WholeFileLock::Unavailable;
    // The kernel sets the type to F_UNLCK when nothing is in the way, and otherwise describes the
    // blocking lock.
    return lock.l_type == F_UNLCK ? WholeFileLock::Taken : WholeFileLock::Held;
}

mode_t lockFileMode(const struct stat* guarded, gid_t lockGroup) {
    mode_t mode = ownerReadsAndWrites;
    // A guarded file of mode 0664 gives 0660 when the groups match and 0600 when they differ.
    if (guarded != nullptr && (guarded->st_mode & S_IWGRP) != 0 && guarded->st_gid == lockGroup)
        mode |= S_IRGRP | S_IWGRP;
    if (guarded != nullptr && (guarded->st_mode & S_IWOTH) != 0)
        mode |= S_IROTH | S_IWOTH;
    return mode;
}

bool isTrustedLockFile(const struct stat& lock, const struct stat* guarded, uid_t newFileOwner) {
    const uid_t owner = guarded != nullptr ? guarded->st_uid : newFileOwner;
    // The mask leaves the bits beyond the allowed mode: a 0640 lock file beside a 0644 file leaves
    // 0040 and is refused. Set-id and sticky bits are refused as well.
    return S_ISREG(lock.st_mode) && lock.st_nlink == 1 && lock.st_uid == owner &&
           (lock.st_mode & 07777 & ~lockFileMode(guarded, lock.st_gid)) == 0;
}

} // namespace platform
