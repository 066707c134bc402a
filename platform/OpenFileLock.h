#pragma once

#include <filesystem>
#include <functional>

#include <sys/stat.h>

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

// The name `path` (a link not followed) still names the file open as fd: it
// was neither removed nor replaced since it was opened.
bool namesOpenFile(int fd, const std::filesystem::path& path);

// The mode of a lock file of group `lockGroup` that guards a file of status
// `guarded` (none: the file does not exist yet): reading and writing for its
// owner, and for its group and all others only as far as they may write the
// guarded file (its group only when that is the lock file's group too). A
// lock file opens to nobody who may not write what it guards.
mode_t lockFileMode(const struct stat* guarded, gid_t lockGroup);

// A lock file found at its name may be relied on: a regular file with no
// other name, of the caller's or of the guarded file's owner (or of any
// user where the guarded file lets others write), whose mode is no wider
// than lockFileMode. Any other may be held by someone who may not write the
// guarded file, and holds nobody back.
bool isTrustedLockFile(const struct stat& lock, const struct stat* guarded);

// Makes a lock file with lockFileMode, whole before it stands at its name:
// it is made unnamed (or under a temporary name) with its final mode and
// then linked into place, so that nobody ever meets it with other rights,
// whatever the umask. Temporary names that a process killed while making a
// lock file left (the caller's, empty, held by no one) are removed. On a
// file system with neither unnamed files, hard links nor renames that keep
// an existing name, it is created in place. The open file (read and write),
// or -1 with errno; EEXIST when something already stands at the name.
int makeLockFile(const std::filesystem::path& lockFile, const struct stat* guarded);

// For tests: runs in makeLockFile once the file has its final mode and
// before it stands at its name, with that name; none by default.
void setLockFileMadeHook(std::function<void(const std::filesystem::path&)> hook);
// For tests: makeLockFile acts as on a file system without unnamed files
// (count 1) or without those and hard links and renames that keep a name
// (count 2); 0, the default, tries every way.
void setLockFileWaysLeftOutForTest(int count);
// For tests: lockWholeFile fails with this error instead of locking (0, the
// default, locks).
void setLockErrorForTest(int error);

} // namespace platform
