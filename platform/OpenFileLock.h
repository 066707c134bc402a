#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// What an attempt to lock a file came to.
enum class WholeFileLock {
    Taken,
    // Another holder's lock is in the way.
    Held,
    // The file system offers no such lock (ENOLCK, EINVAL, ...): no wait
    // brings one.
    Unavailable,
};

// Sets an open-file-description lock of `type` (F_RDLCK, F_WRLCK, F_UNLCK)
// on the whole file open as fd, without waiting.
WholeFileLock lockWholeFile(int fd, short type);
// True when lockWholeFile took the lock.
bool setWholeFileLock(int fd, short type);
// Whether lockWholeFile could take a lock of `type` now, asked without
// taking it: Taken where nothing is in the way, though nothing is held.
WholeFileLock testWholeFileLock(int fd, short type);

// The mode of a lock file of group `lockGroup` that guards a file of status
// `guarded` (none: the file does not exist yet): reading and writing for its
// owner, and for its group and all others only as far as they may write the
// guarded file (its group only when that is the lock file's group too). A
// lock file opens to nobody who may not write what it guards.
mode_t lockFileMode(const struct stat* guarded, gid_t lockGroup);

// A lock file found beside a guarded file may be relied on: a regular file
// of the guarded file's owner (for a file not there yet, of `newFileOwner`,
// the user the file will be made for) with no other name, whose mode is no
// wider than lockFileMode, so that only those who may write the guarded file
// (and root) can open it. A file of any other user's never holds the caller
// back, whoever may write the guarded file; any other may be held by someone
// who may not write it.
bool isTrustedLockFile(const struct stat& lock, const struct stat* guarded, uid_t newFileOwner);

} // namespace platform
