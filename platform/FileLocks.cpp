#include "FileLocks.h"

#include "FileSystem.h"
#include "FolderWriters.h"
#include "OpenFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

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

// Errors that pass when another process lets go of a file or the system
// has room again; any other refusal stays.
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

// The lock files beside a settings file of status `guarded` (none: missing)
// in the folder of status `folder`.
LockFileRule companionRule(const struct stat* guarded, const struct stat& folder, bool acting) {
    // Every lock file beside it is the guarded file's owner's; beside a file
    // not there yet, the folder's owner's, the only user who makes one.
    const uid_t owner = guarded != nullptr ? guarded->st_uid : folder.st_uid;
    LockFileRule rule;
    rule.trusted = [guarded, owner](const struct stat& lock) {
        return isTrustedLockFile(lock, guarded, owner);
    };
    rule.mode = [guarded](gid_t group) { return lockFileMode(guarded, group); };
    rule.makeMissing = acting;
    rule.replaceUntrusted = acting;
    rule.onlyLook = !acting;
    rule.owner = owner;
    return rule;
}

// Takes the companion lock file of `file` (of status `guarded`) by the one
// protocol, through the folder that holds it, opened once, a link on its
// way crossed only where no other user may have placed it
// (openFolderThroughTrustedLinks), and judged as opened.
LockFileTaking takeCompanion(const std::filesystem::path& file, const struct stat* guarded,
                             LockWay way, bool acting) {
    const std::filesystem::path folderPath =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const Descriptor folder(openFolderThroughTrustedLinks(AT_FDCWD, folderPath));
    struct stat folderStatus {};
    if (!folder.valid() || ::fstat(folder.get(), &folderStatus) != 0) {
        LockFileTaking taking;
        taking.error = errno;
        return taking;
    }
    return takeLockFileAt(folder.get(), lockFilePath(file).filename().string(),
                          isExclusive(way) ? F_WRLCK : F_RDLCK,
                          companionRule(guarded, folderStatus, acting));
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
    // Only looked at: nothing is made, replaced or held, not even for a moment.
    const LockFileTaking probe = takeCompanion(file, &status, way, false);
    switch (probe.state) {
    case LockFileState::Held:
        return LockState::Held;
    case LockFileState::Failed:
        return passesByWaiting(probe.error) ? LockState::Held : LockState::Free;
    case LockFileState::Taken:
    case LockFileState::Missing:
    case LockFileState::Refused:
    case LockFileState::NotOwner:
        break;
    }
    return LockState::Free;
}

const FileLocks& fileLocks() {
    static const LockFileLocks locks;
    return locks;
}

std::unique_ptr<HeldFileLock> HeldFileLock::acquire(const std::filesystem::path& file, LockWay way,
                                                    LockFileTaking* outcome) {
    LockFileTaking ignored;
    LockFileTaking& taking = outcome != nullptr ? *outcome : ignored;
    struct stat status {};
    const bool exists = ::stat(file.c_str(), &status) == 0;
    if (exists && modeDenies(status, way)) {
        taking = LockFileTaking();
        taking.error = EACCES;
        return nullptr;
    }
    taking = takeCompanion(file, exists ? &status : nullptr, way, true);
    if (taking.state != LockFileState::Taken)
        return nullptr;
    return std::unique_ptr<HeldFileLock>(new HeldFileLock(std::move(taking.held)));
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
