#pragma once

#include "Clock.h"
#include "LockFile.h"

#include <filesystem>
#include <memory>

namespace platform {

// The ways a file is opened with Windows sharing rules, as the lock tests use
// them (CreateFile access and share modes).
enum class LockWay {
    WriteExclusive,     // write access, no sharing
    ReadWriteExclusive, // read and write access, no sharing
    ReadShared,         // read access, others may read and write: only an exclusive holder blocks
};

// Whether a file can be opened a given way right now.
enum class LockState {
    Free,
    // Another holder has the file; waiting helps once it lets go.
    Held,
    // This user may not open the file that way (its mode, a read-only file
    // system, a folder the user may not search): no wait helps.
    Denied,
};

// A file that does not exist is never locked.
class FileLocks {
public:
    virtual ~FileLocks() = default;
    virtual LockState state(const std::filesystem::path& file, LockWay way) const = 0;
    bool isLocked(const std::filesystem::path& file, LockWay way) const {
        return state(file, way) != LockState::Free;
    }
};

// The real test. The program's processes lock a companion file "NAME.lock"
// beside the file (open-file-description locks, taken by the protocol of
// LockFile.h), so a file replaced by an atomic rename stays guarded. These
// locks are advisory: they guard the program's own processes against each
// other, not other programs. A file whose mode bits deny the current user
// writing is denied the two write ways (judged from the bits, so that root
// sees it too), as is a file on a read-only file system; one whose bits deny
// reading is denied every way, as is one the user cannot reach. Only a
// holder of a lock file the user trusts (platform::isTrustedLockFile: the
// settings file's owner's) is waited for; one that cannot be used (too long a name, a
// folder or link in its place, another user's file) or a file system
// without these locks leaves the file free here: nobody can be waited for.
// Whether the file may then be changed is HeldFileLock's to say.
class LockFileLocks final : public FileLocks {
public:
    LockState state(const std::filesystem::path& file, LockWay way) const override;
};

// The companion lock file of a file.
std::filesystem::path lockFilePath(const std::filesystem::path& file);

// The real test, shared by code that is not given one.
const FileLocks& fileLocks();

// A lock the program holds on a file while it has the file open the given
// way, released when destroyed (its lock file stays). None when the file's
// mode denies that way, or the lock file is held by another holder, cannot
// be made, opened or locked, or stands refused (LockFile.h); `outcome`,
// when given, says which. Only the folder's owner makes a lock file there,
// and only beside a file of its own or one not there yet (any other user,
// root included, makes none: NotOwner); it opens only to those who may
// write the file (platform::lockFileMode), from the moment it has a name;
// one found untrusted is replaced, never changed.
class HeldFileLock {
public:
    static std::unique_ptr<HeldFileLock> acquire(const std::filesystem::path& file, LockWay way,
                                                 LockFileTaking* outcome = nullptr);
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;

private:
    explicit HeldFileLock(std::unique_ptr<HeldLockFile> held) : held_(std::move(held)) {}
    std::unique_ptr<HeldLockFile> held_;
};

// Waits while another holder has the file locked for the write-exclusive
// way, 250 ms at a time, at most `tries` times; a file denied to this user
// ends the wait at once. True when the file is free at the end.
bool waitWhileFileLocked(const FileLocks& locks, const std::filesystem::path& file, int tries,
                         Clock& clock);

} // namespace platform
