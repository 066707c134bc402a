#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>

// The program folder's installation lock `.update.lock`: one installation or
// recovery at a time, held until the object goes. The lock file is made
// readable and writable by the user alone from the start; whatever else
// stands at its name (another user's file, one open to others, a folder, a
// link, a pipe) is removed and the file made anew, unless someone holds a
// lock on it right now: the lock is then refused as held, like one another
// installation holds.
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
