#pragma once

// What can stand at a file's name that the program cannot read, for the
// tests that check such a file is never written over.

#include "UnreadFileTexts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// One such thing: what makes it at a path, and the cause the user is told.
struct UnreadShape {
    const char* name;
    std::function<bool(const QString&)> make;
    QString cause;
};

inline QString SystemCause(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A folder or a pipe at the name, and (for a user who is not root, who reads
// any file) a file of the user's own that no one may read.
inline std::vector<UnreadShape> UnreadShapes() {
    std::vector<UnreadShape> shapes{
        {"a folder", [](const QString& path) { return QDir().mkpath(path); }, SystemCause(EISDIR)},
        {"a pipe",
         [](const QString& path) {
             return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         },
         FisUtilMsg::NotOrdinaryFile}};
    if (::geteuid() != 0)
        shapes.push_back({"a file of mode 000",
                          [](const QString& path) {
                              QFile file(path);
                              return file.open(QIODevice::WriteOnly) &&
                                     file.write(QByteArray(458, 'c')) == 458 &&
                                     file.setPermissions({});
                          },
                          SystemCause(EACCES)});
    return shapes;
}

// A folder "user" of the user `owner` inside top, a folder of root's that
// every user may enter: where that user's part of a test runs. Empty when it
// could not be made.
inline QString MakeUsersFolder(const QTemporaryDir& top, uid_t owner) {
    const QString folder = top.filePath(QStringLiteral("user"));
    const bool made =
        top.isValid() &&
        QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther) &&
        QDir().mkpath(folder) && ::chown(QFile::encodeName(folder).constData(), owner, owner) == 0;
    return made ? folder : QString();
}
