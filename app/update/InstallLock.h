#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The program folder's installation lock: one installation or recovery at a
// time, held until the object goes.
//
// In a folder only the user may change it is the folder's `.update.lock`,
// made readable and writable by the user alone from the start. Whatever else
// stands at that name (another user's file, one open to others, a folder, a
// link, a pipe) is renamed aside to a name of the installation's own and
// removed, unless someone holds a lock on it: checked in the system's table
// of locks by its inode alone (the device numbers the table shows differ
// from those of `stat` on some file systems, and a false match only
// refuses), before the rename and again after it, so that a holder who came
// in between gets it back. The lock is refused as held then, and also when
// the table cannot be read.
//
// In a folder others may write (platform::othersMayWrite), where no
// installation runs, its name is never looked at: whatever others put there
// could hold the lock for ever. The lock is then the user's own, in the
// user's runtime folder, named after the folder's device and inode; it keeps
// the user's starts apart while they recover the folder.
class TInstallLock {
public:
    // None when another process (or another holder in this one) has it.
    static std::unique_ptr<TInstallLock> Take(const QString& programFolder);
    ~TInstallLock();
    TInstallLock(const TInstallLock&) = delete;
    TInstallLock& operator=(const TInstallLock&) = delete;

private:
    TInstallLock(int fd, QByteArray path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    QByteArray path_;
};

// Tests: called with the system's table of locks each time it is read (none
// when it could not be read); what it returns is used instead. None by
// default.
void SetLockTableHook(
    std::function<std::optional<std::string>(std::optional<std::string> table)> hook);
