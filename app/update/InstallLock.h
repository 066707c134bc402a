#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>

// The program folder's installation lock: one installation or recovery at a
// time, held until the object goes.
//
// The lock is a file in the user's runtime folder (platform::runtimeFolder,
// the user's own and private), named after the program folder's device and
// inode: whatever the folder's mode is, or comes to be while an installation
// runs, every start and installation of the user takes the same lock, and no
// other user can put anything at its name. An entry at the name that is not
// a lock file (left by the user) is removed.
class TInstallLock {
public:
    // Why the lock was not taken.
    enum class Refusal {
        None,
        // Another process (or another holder in this one) has it.
        Held,
        // The program folder cannot be found.
        NoFolder,
        // The user has no private runtime folder to keep the lock in.
        NoRuntimeFolder,
        // The lock file cannot be made there (the disk full, too many open files).
        NoLockFile,
    };
    // None when the lock cannot be taken; `refusal`, when given, says why.
    static std::unique_ptr<TInstallLock> Take(const QString& programFolder,
                                              Refusal* refusal = nullptr);
    ~TInstallLock();
    TInstallLock(const TInstallLock&) = delete;
    TInstallLock& operator=(const TInstallLock&) = delete;

private:
    TInstallLock(int fd, QByteArray path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    QByteArray path_;
};

// What the refusal means, for a failure or a log line; empty for None.
QString InstallLockRefusalText(TInstallLock::Refusal refusal);
