#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <update/InstallLock.h>

#include <gtest/gtest.h>

#include <map>

// Every file below a folder, by its path relative to the folder, with its
// bytes; the installation lock's file, which stays once taken, left out.
using FolderContent = std::map<QString, QByteArray>;

inline FolderContent FolderContentOf(const QString& folder) {
    FolderContent files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QDir(folder).relativeFilePath(path) == QLatin1String(InstallLockName))
            continue;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files[QDir(folder).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

// strace, when it is installed and may trace here; empty otherwise.
inline QString UsableStrace() {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty() ||
        QProcess::execute(strace, {QStringLiteral("-qq"), QStringLiteral("-o"),
                                   QStringLiteral("/dev/null"), QStringLiteral("true")}) != 0)
        return {};
    return strace;
}
