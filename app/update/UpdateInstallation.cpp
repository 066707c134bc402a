#include "UpdateInstallation.h"

#include "FctStrNumbers.h"
#include "FisZip.h"
#include "LspAddLin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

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

QString NewPatchDownloadFolder() {
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/sorvan-update-XXXXXX"));
    if (!folder.isValid())
        return {};
    folder.setAutoRemove(false);
    return folder.path();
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
    QDir().rmdir(QFileInfo(downloadedFile).absolutePath());
    if (!result.ok) {
        outcome.failure = result.failure;
        outcome.deleteFailed = result.deleteFailed;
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
