#include "FileLocks.h"

#include "OpenFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr int maxRelinkRetries = 8;

bool isExclusive(LockWay way) {
    return way != LockWay::ReadShared;
}

bool inCurrentGroups(gid_t group) {
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int filled = ::getgroups(count, groups.data());
    for (int i = 0; i < filled; ++i) {
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    }
    return false;
}

// The permission bits (r=4, w=2) that apply to the current user, root included.
unsigned applicableBits(const struct stat& status) {
    if (status.st_uid == ::geteuid())
        return (status.st_mode >> 6) & 7;
    if (inCurrentGroups(status.st_gid))
        return (status.st_mode >> 3) & 7;
    return status.st_mode & 7;
}

bool modeDenies(const struct stat& status, LockWay way) {
    const unsigned bits = applicableBits(status);
    if ((bits & 4) == 0)
        return true;
    return isExclusive(way) && (bits & 2) == 0;
}

bool onReadOnlyFileSystem(const std::filesystem::path& file) {
    struct statvfs volume {};
    return ::statvfs(file.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0;
}

// Errors of opening a file that pass when another process lets go of it or
// the system has room again; any other refusal stays.
bool passesByWaiting(int error) {
    switch (error) {
    case EINTR:
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return true;
    default:
        return false;
    }
}

// Opens the lock file, making it when missing. A symbolic link in its place
// is never followed (someone else may have planted it in a shared folder)
// and only a regular file is accepted. One that cannot be relied on
// (isTrustedLockFile: open to users who may not write the guarded file) is
// removed, closed to all first when it is the caller's, and -1 with ENOENT
// asks for a new one.
int openLockFile(const std::filesystem::path& lockFile, const struct stat* guarded) {
    int fd = ::open(lockFile.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return makeLockFile(lockFile, guarded);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    if (isTrustedLockFile(status, guarded))
        return fd;
    if (status.st_uid == ::geteuid()) {
        ::fchmod(fd, 0);
        (void)!::ftruncate(fd, 0);
    }
    const bool removed = namesOpenFile(fd, lockFile) && ::unlink(lockFile.c_str()) == 0;
    ::close(fd);
    errno = removed ? ENOENT : EPERM;
    return -1;
}

} // namespace

std::filesystem::path lockFilePath(const std::filesystem::path& file) {
    std::filesystem::path lockFile = file;
    lockFile += ".lock";
    return lockFile;
}

LockState LockFileLocks::state(const std::filesystem::path& file, LockWay way) const {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        // No file there; one the user cannot reach (a folder it may not
        // search, a loop of links) stays out of reach however long it waits.
        const bool missing = errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG;
        return missing ? LockState::Free : LockState::Denied;
    }
    if (modeDenies(status, way) || (isExclusive(way) && onReadOnlyFileSystem(file)))
        return LockState::Denied;
    const std::filesystem::path lockFile = lockFilePath(file);
    for (int attempt = 0; attempt < maxRelinkRetries; ++attempt) {
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // Nobody holds a lock file that does not exist. One that cannot be
        // used (too long a name, a folder or a link in its place, another
        // user's file this user may not open) holds nobody back either: the
        // file itself may be used, and a save replaces it whole. Nor does
        // one that users who may not write the file could hold.
        if (fd < 0)
            return passesByWaiting(errno) ? LockState::Held : LockState::Free;
        struct stat lockStatus {};
        if (::fstat(fd, &lockStatus) != 0 || !isTrustedLockFile(lockStatus, &status)) {
            ::close(fd);
            return LockState::Free;
        }
        const WholeFileLock lock = lockWholeFile(fd, isExclusive(way) ? F_WRLCK : F_RDLCK);
        const bool current = namesOpenFile(fd, lockFile);
        ::close(fd);
        // A file system without this kind of lock has no holder to wait for.
        if (lock == WholeFileLock::Held)
            return LockState::Held;
        if (current || lock == WholeFileLock::Unavailable)
            return LockState::Free;
    }
    return LockState::Free;
}

const FileLocks& fileLocks() {
    static const LockFileLocks locks;
    return locks;
}

std::unique_ptr<HeldFileLock> HeldFileLock::acquire(const std::filesystem::path& file,
                                                    LockWay way) {
    struct stat status {};
    const bool exists = ::stat(file.c_str(), &status) == 0;
    if (exists && modeDenies(status, way))
        return nullptr;
    const std::filesystem::path lockFile = lockFilePath(file);
    for (int attempt = 0; attempt < maxRelinkRetries; ++attempt) {
        const int fd = openLockFile(lockFile, exists ? &status : nullptr);
        if (fd < 0) {
            // Gone or made by another process between the two steps.
            if (errno == ENOENT || errno == EEXIST)
                continue;
            return nullptr;
        }
        if (!setWholeFileLock(fd, isExclusive(way) ? F_WRLCK : F_RDLCK)) {
            ::close(fd);
            return nullptr;
        }
        if (namesOpenFile(fd, lockFile))
            return std::unique_ptr<HeldFileLock>(new HeldFileLock(fd, lockFile));
        ::close(fd);
    }
    return nullptr;
}

HeldFileLock::HeldFileLock(int fd, std::filesystem::path lockFile)
    : fd_(fd), lockFile_(std::move(lockFile)) {}

HeldFileLock::~HeldFileLock() {
    // The last holder removes the lock file; waiting lockers notice the
    // unlinked file and make a new one.
    if (setWholeFileLock(fd_, F_WRLCK) && namesOpenFile(fd_, lockFile_))
        ::unlink(lockFile_.c_str());
    ::close(fd_);
}

LockState FakeFileLocks::state(const std::filesystem::path& file, LockWay way) const {
    const auto holder = holders_.find(file);
    if (holder == holders_.end())
        return LockState::Free;
    return isExclusive(way) || isExclusive(holder->second) ? LockState::Held : LockState::Free;
}

bool waitWhileFileLocked(const FileLocks& locks, const std::filesystem::path& file, int tries,
                         Clock& clock) {
    for (int waits = 0;; ++waits) {
        const LockState state = locks.state(file, LockWay::WriteExclusive);
        if (state != LockState::Held)
            return state == LockState::Free;
        if (waits >= tries)
            return false;
        clock.sleepFor(std::chrono::milliseconds(250));
    }
}

} // namespace platform
