/*
 * Answers where the program's files lie: the folder set by a caller, or the executable's own while
 * none is set. The choice is kept in one function-local string and read again on each call, so a
 * later change takes effect at once.
 */
#include "ProgramPaths.h"

#include <ProgramFolder.h>
#include <QtText.h>

#include <QDir>
#include <QFileInfo>

namespace {

QString& overriddenFolder() {
    static QString folder;
    return folder;
}

QString executableFolder() {
    // On Linux this link leads to the running binary, whatever the current folder is.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return QFileInfo(exe.symLinkTarget()).absolutePath();
}

} // namespace

namespace ProgramPaths {

QString programFolder() {
    const QString& folder = overriddenFolder();
    return folder.isEmpty() ? executableFolder() : folder;
}

void setProgramFolder(const QString& folder) {
    // An empty name drops the override; others are made absolute, so a later change of current
    // folder cannot shift them.
    overriddenFolder() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
    platform::setProgramFolder(platform::toPath(overriddenFolder()));
}

QString programFile(const QString& fileName) {
    return QDir(programFolder()).filePath(fileName);
}

bool enterProgramFolder() {
    return QDir::setCurrent(programFolder());
}

} // namespace ProgramPaths
