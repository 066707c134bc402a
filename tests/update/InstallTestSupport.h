#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

// Every file below a folder, by its path relative to the folder, with its
// bytes; empty lock files ("NAME.lock": the installation's and the
// settings file's), which stay once taken, left out.
using FolderContent = std::map<QString, QByteArray>;

inline FolderContent FolderContentOf(const QString& folder) {
    FolderContent files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (path.endsWith(QLatin1String(".lock")) && bytes.isEmpty())
            continue;
        files[QDir(folder).relativeFilePath(path)] = bytes;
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
