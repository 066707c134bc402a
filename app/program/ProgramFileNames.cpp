/*
 * Turns one executable path into the set of file names the program works with, and finds that path
 * for the running process. DeriveProgramFiles looks at the disk only for the Configurations
 * folder; the files it names need not exist. Folder names end with a slash, so a file name can be
 * appended directly.
 */
#include "ProgramFileNames.h"

#include <FileSystem.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {

// Only the last suffix is replaced: /opt/a/prog.v2.exe with .cfg gives /opt/a/prog.v2.cfg, and
// /opt/a/prog gives /opt/a/prog.cfg.
QString withExtension(const QFileInfo& exe, const QString& extension) {
    return exe.absolutePath() + QLatin1Char('/') + exe.completeBaseName() + extension;
}

} // namespace

TProgramFiles DeriveProgramFiles(const QString& exeFile) {
    // A relative path is resolved against the current folder, so the result depends on when this
    // runs; runMode calls it before entering the program folder.
    const QFileInfo exe(QDir::cleanPath(QFileInfo(exeFile).absoluteFilePath()));
    TProgramFiles files;
    files.exeFile = exe.absoluteFilePath();
    files.programFolder = exe.absolutePath() + QLatin1Char('/');
    const QString configurations = files.programFolder + QStringLiteral("Configurations/");
    files.configFolder = QFileInfo(configurations).isDir() ? configurations : files.programFolder;
    files.configFile = withExtension(exe, QStringLiteral(".cfg"));
    files.settingsFile = withExtension(exe, QStringLiteral(".ini"));
    files.fontFile = withExtension(exe, QStringLiteral(".afl"));
    files.tempExchangeFile = withExtension(exe, QStringLiteral(".$$$"));
    files.exchangeFile = files.programFolder + QStringLiteral("Entities.lsp");
    files.webAddressFile = withExtension(exe, QStringLiteral(".adr"));
    files.webAddressSection = AppName + QStringLiteral(" addresses");
    files.backupFile = withExtension(exe, QStringLiteral(".bak"));
    files.lispFile = withExtension(exe, QStringLiteral(".lsp"));
    files.layerFile = withExtension(exe, QStringLiteral(".lay"));
    files.bandTableFile = withExtension(exe, QStringLiteral(".rtb"));
    files.defaultLangFile = files.programFolder + AppName + QStringLiteral("-english.lng");
    return files;
}

QString OwnExecutablePath() {
    // The system names the executable beside the process's open descriptors
    // ("/proc/self/exe"); without /proc, the path it was started by.
    const std::filesystem::path named = platform::openDescriptorsFolder().parent_path() / "exe";
    // The target is empty when the name is not a link, which selects the fallback below.
    const QString exe = QFileInfo(QFile::decodeName(named.c_str())).symLinkTarget();
    return !exe.isEmpty() ? exe
                          : QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}
