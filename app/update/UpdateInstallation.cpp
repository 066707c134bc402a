#include "UpdateInstallation.h"

#include "FctStrNumbers.h"
#include "FisZip.h"
#include "LspAddLin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcInstallation, "sorvan.update.installation")

} // namespace

TDownloadChoice ChooseDownload(const TUpdateReply& reply, const QString& runningVersion) {
    TDownloadChoice choice;
    bool kit = true;
    if (!reply.verMinPatch.isEmpty() && !reply.dnlLinkPatch.isEmpty())
        kit = VersionToNumber(runningVersion) < VersionToNumber(reply.verMinPatch);
    choice.link = kit ? reply.dnlLinkKit : reply.dnlLinkPatch;
    choice.size = kit ? reply.sizeKit : reply.sizePatch;
    choice.sha256 = kit ? reply.sha256Kit : reply.sha256Patch;
    QString path = choice.link;
    path.replace(u'\\', u'/');
    choice.fileName = path.mid(path.lastIndexOf(u'/') + 1);
    choice.isPatch = choice.fileName.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
    return choice;
}

QString WhatsNewAddress(const QString& pattern, const QString& prgName, const QString& verMajor,
                        const QString& langCode) {
    QString address = pattern;
    const QString dots = QStringLiteral("...");
    qsizetype at = address.indexOf(dots);
    if (at < 0)
        return address;
    const QString program = prgName + QStringLiteral("-V") + verMajor;
    address.replace(at, dots.size(), program);
    at = address.indexOf(dots, at + program.size());
    if (at >= 0)
        address.replace(at, dots.size(), langCode);
    return address;
}

bool IsHttpsLink(const QString& link) {
    const QUrl url(link);
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}

QString KitDownloadFolder() {
    for (const auto location : {QStandardPaths::DownloadLocation, QStandardPaths::DesktopLocation,
                                QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

namespace {

const QString PatchFolderPrefix = QStringLiteral("sorvan-update-");

// The patch folders this process uses, each held by a lock on the folder
// (closed when the installation removed the folder, or with the process).
std::map<QString, int>& heldPatchFolders() {
    static std::map<QString, int> folders;
    return folders;
}

// Opens the folder (never through a link) and locks it; -1 when it cannot
// or another process holds it.
int lockPatchFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void releasePatchFolder(const QString& folder) {
    const auto held = heldPatchFolders().find(folder);
    if (held == heldPatchFolders().end())
        return;
    ::close(held->second);
    heldPatchFolders().erase(held);
}

bool isPatchFolderName(const QString& name) {
    if (!name.startsWith(PatchFolderPrefix) || name.size() != PatchFolderPrefix.size() + 6)
        return false;
    for (const QChar c : name.mid(PatchFolderPrefix.size()))
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80))
            return false;
    return true;
}

// Removes a leftover folder whose lock fd is held: only when it is the
// user's and holds nothing but regular files.
void removeLeftover(const QString& folder, int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid())
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        if (entry.isSymLink() || !entry.isFile())
            return;
    for (const QFileInfo& entry : entries)
        QFile::remove(entry.filePath());
    if (QDir().rmdir(folder))
        qCInfo(lcInstallation, "removed the leftover download %s", qUtf8Printable(folder));
}

} // namespace

QString NewPatchDownloadFolder(const QString& tempFolder) {
    QTemporaryDir folder(tempFolder + u'/' + PatchFolderPrefix + QStringLiteral("XXXXXX"));
    if (!folder.isValid())
        return {};
    const int fd = lockPatchFolder(folder.path());
    if (fd < 0)
        return {};
    folder.setAutoRemove(false);
    heldPatchFolders()[folder.path()] = fd;
    return folder.path();
}

void RemoveLeftoverPatchFolders(const QString& tempFolder) {
    const QStringList names = QDir(tempFolder)
                                  .entryList({PatchFolderPrefix + u'*'},
                                             QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString folder = QDir(tempFolder).filePath(name);
        if (!isPatchFolderName(name) || heldPatchFolders().count(folder) != 0)
            continue;
        const int fd = lockPatchFolder(folder);
        if (fd < 0)
            continue;
        removeLeftover(folder, fd);
        ::close(fd);
    }
}

TInstallOutcome InstallDownloadedUpdate(const TUpdateReply& reply, const TDownloadChoice& choice,
                                        const QString& downloadedFile, const QString& programFolder,
                                        const QString& exeFile, const TInstallPorts& ports) {
    TInstallOutcome outcome;
    if (!choice.isPatch) {
        if (ports.showFile)
            ports.showFile(downloadedFile);
        outcome.ok = true;
        return outcome;
    }
    TInstallRequest request;
    request.zipFileName = downloadedFile;
    request.destFolder = programFolder;
    request.onlyExisting = true;
    request.exeName = QFileInfo(exeFile).fileName();
    request.clearExt = QStringLiteral(".LNG");
    request.findExt = QStringLiteral(".LSP");
    request.newExt = QStringLiteral(".MDB");
    request.deleteFiles = reply.lstDelFiles.split(QStringLiteral("\r\n"));
    request.change = {reply.chgIniFile, reply.chgIniSect, reply.chgIniIdent, reply.chgIniNewVal};
    const TInstallResult result = InstallUpdate(request);
    QFile::remove(downloadedFile);
    const QString downloadFolder = QFileInfo(downloadedFile).absolutePath();
    if (QDir().rmdir(downloadFolder))
        releasePatchFolder(downloadFolder);
    if (!result.ok) {
        outcome.failure = result.failure;
        outcome.deleteFailed = result.deleteFailed;
        outcome.earlierUnresolved = result.earlierUnresolved;
        return outcome;
    }
    outcome.ok = true;
    outcome.bakCreated = result.bakCreated;
    if (!result.foundFile.isEmpty()) {
        try {
            WriteLspSetqVar(exeFile, QStringLiteral("PEXE"), result.foundFile);
        } catch (const LspFileError&) {
            outcome.failure = QStringLiteral("Cannot write file ") + result.foundFile;
        }
        if (ports.loadLspInCad)
            ports.loadLspInCad(result.foundFile);
    }
    return outcome;
}
