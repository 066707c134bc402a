#pragma once

#include "InstallRefusal.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

// The program folder's installation lock: one installation or recovery at a
// time, held until the object goes.
//
// The lock is the file InstallLockName inside the program folder, the
// user's, mode 0600. It is taken only where no other user may change the
// folder (platform::callerAloneMayChange), so no other user can make, open,
// hold or remove it, and every process of the user takes the same lock for
// the folder whatever its environment. An entry at the name that is not
// such a lock file (left by the user) is removed.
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
    // None when the lock cannot be taken; `refusal`, when given, says why,
    // and `error`, when given, the system's error of a Failed one.
    static std::unique_ptr<TInstallLock> Take(const QString& programFolder,
                                              Refusal* refusal = nullptr, int* error = nullptr);
    ~TInstallLock();
    TInstallLock(const TInstallLock&) = delete;
    TInstallLock& operator=(const TInstallLock&) = delete;

private:
    TInstallLock() = default;
    // A lock file held: the open folder that has it, its name there and the
    // open file.
    struct HeldFile {
        int folder;
        std::string name;
        int file;
    };
    // The program folder's lock first, then those of earlier versions.
    std::vector<HeldFile> held_;
};

// The lock file's name in the program folder.
inline constexpr const char* InstallLockName = ".update.lock";

// What the refusal means, for a failure or a log line; empty for None. A
// Failed one names the system's error when it is given.
QString InstallLockRefusalText(TInstallLock::Refusal refusal, int error = 0);
