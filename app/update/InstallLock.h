#pragma once

#include "InstallRefusal.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform {
class HeldLockFile;
}

// The program folder's installation lock: one installation or recovery at a
// time, held until the object goes.
//
// The lock is the file InstallLockName inside the program folder, the
// user's, mode 0600, taken by the one lock-file protocol (platform
// LockFile.h) and left in place when let go. It is taken only where no
// other user may change the folder (platform::callerAloneMayChange), so no
// other user can make, open, hold or remove it, and every process of the
// user takes the same lock for the folder whatever its environment. A file
// of the user's at the name that is no such lock file (another mode, a
// hard link) is replaced while held, and a file of another user's that the
// user cannot open (left while the folder was open to others) is replaced;
// anything else there (a folder, a link, a pipe, a held file others may
// have opened) is left and refuses the lock, named.
//
// Installers of earlier versions kept the lock in the user's runtime folder
// as "update-DEV-INO.lock" (the program folder's device and inode). Such a
// lock, where it exists in one of the user's runtime folders
// (platform::usersRuntimeFolders), is taken too and held as well, so that no
// start undoes an installation an earlier version is running; a runtime
// folder that is missing or not the user's own is passed over.
class TInstallLock {
public:
    // Why the lock was not taken.
    using Refusal = TInstallRefusal;
    // Takes the lock in the program folder open as `programFolder`, judged
    // on that descriptor. None when the lock cannot be taken; `refusal`,
    // when given, says why, `error`, when given, the system's error of a
    // Failed one, and `entry`, when given, what stands at the lock's name
    // for a Failed one that met something there ("a folder of user bob
    // (1001)"; empty otherwise), the error then EBUSY where another process
    // holds it.
    static std::unique_ptr<TInstallLock> Take(int programFolder, Refusal* refusal = nullptr,
                                              int* error = nullptr, QString* entry = nullptr);
    // The same for the folder at the path, opened once here
    // (OpenProgramFolder: through no link another user may have placed).
    static std::unique_ptr<TInstallLock> Take(const QString& programFolder,
                                              Refusal* refusal = nullptr, int* error = nullptr,
                                              QString* entry = nullptr);
    ~TInstallLock();
    TInstallLock(const TInstallLock&) = delete;
    TInstallLock& operator=(const TInstallLock&) = delete;

private:
    TInstallLock() = default;
    // The program folder's lock first, then those of earlier versions.
    std::vector<std::unique_ptr<platform::HeldLockFile>> held_;
};

// The lock file's name in the program folder.
inline constexpr const char* InstallLockName = ".update.lock";

// What the refusal means, for a failure or a log line; empty for None. A
// Failed one names the entry at the lock's name, or else the system's
// error, when it is given: an entry another process holds (EBUSY) is in
// use, to wait for; only one nobody holds is to be removed.
QString InstallLockRefusalText(TInstallLock::Refusal refusal, int error = 0,
                               const QString& entry = QString());
