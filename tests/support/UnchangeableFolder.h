#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

// While it lives, a folder in which no name can be created, deleted or
// replaced and whose files cannot be written, as a program folder of another
// owner is to a user: for root, who passes over permissions, through the
// immutable flag of the folder and its files; for others, by taking away the
// write permissions. Everything is given back when it goes. A file system
// without the flag leaves it unavailable (the test then skips).
class UnchangeableFolder {
public:
    explicit UnchangeableFolder(const QString& folder) {
        const QStringList files = QDir(folder).entryList(QDir::Files);
        for (const QString& name : files)
            paths_ << QDir(folder).filePath(name);
        paths_ << folder;
        for (const QString& path : paths_) {
            if (!change(path, true)) {
                unavailable_ = "the immutable flag cannot be set on " + path.toStdString();
                return;
            }
            changed_ << path;
        }
    }
    ~UnchangeableFolder() {
        for (const QString& path : changed_)
            change(path, false);
    }
    UnchangeableFolder(const UnchangeableFolder&) = delete;
    UnchangeableFolder& operator=(const UnchangeableFolder&) = delete;

    // Empty when the folder is unchangeable; else why not.
    const std::string& unavailable() const { return unavailable_; }

private:
    static bool change(const QString& path, bool on) {
        if (::geteuid() != 0) {
            const bool folder = QFileInfo(path).isDir();
            const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther |
                                  (folder ? QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther
                                          : QFile::Permissions());
            return QFile::setPermissions(path, on ? readable : readable | QFile::WriteOwner);
        }
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QStringList paths_;
    QStringList changed_;
    std::string unavailable_;
};
