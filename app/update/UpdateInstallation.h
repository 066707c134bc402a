#pragma once

#include "FisZip.h"
#include "UpdateQuery.h"

#include <QDir>
#include <QString>

#include <functional>

// What the update dialog decides and does without widgets: which download,
// where it goes, the what's-new address, which links leave the program, and
// the installation of a verified download.

// What the dialog downloads for a reply.
struct TDownloadChoice {
    QString link;
    // The file's name: the address's last path element.
    QString fileName;
    bool isPatch = false;
    qint64 size = -1;
    QByteArray sha256;
};

// With a minimum patch version and a patch link, the kit when the running
// version is lower than that minimum, else the patch; without them the kit.
TDownloadChoice ChooseDownload(const TUpdateReply& reply, const QString& runningVersion);

// The what's-new page: the pattern's first "..." the program and major version
// ("Sorvan-V17"), its next "..." the language code; empty without a pattern.
QString WhatsNewAddress(const QString& pattern, const QString& prgName, const QString& verMajor,
                        const QString& langCode);

// Only https links leave the program.
bool IsHttpsLink(const QString& link);

// The user's Downloads folder, else the Desktop, else the Documents folder,
// else the home folder.
QString KitDownloadFolder();
// A private new folder "sorvan-update-XXXXXX" for a patch archive in the
// temporary folder (removed by the caller), marked as in use while this
// process runs or until the installation removes it; it has that name only
// once marked.
QString NewPatchDownloadFolder(const QString& tempFolder = QDir::tempPath());
// Removes what installations cut short left of their downloads in the
// temporary folder: the folders of NewPatchDownloadFolder's name of the user
// running the program that no running process uses and that hold only files,
// listed and removed through the folder locked, never through a link. A
// temporary folder in which others may rename the user's entries
// (platform::folderWriters) is left alone.
void RemoveLeftoverPatchFolders(const QString& tempFolder = QDir::tempPath());
// For tests: runs in RemoveLeftoverPatchFolders once a leftover is locked,
// before its entries are listed, with its path, so that a test can change the
// temporary folder in between; none by default.
void SetLeftoverLockedHook(std::function<void(const QString& leftover)> hook);

// What the installation hands on to the CAD host and the desktop.
struct TInstallPorts {
    // Queues the loading of a LISP file for the CAD host.
    std::function<void(const QString& lspFile)> loadLspInCad;
    // Shows a downloaded kit in its folder (never runs it).
    std::function<void(const QString& file)> showFile;
};

struct TInstallOutcome {
    bool ok = false;
    bool bakCreated = false;
    // What failed, to show after the dialog's error text.
    QString failure;
    // A file of the delete list could not be removed (else a file could not be written).
    bool deleteFailed = false;
    // Another program changed what the installation moves while it ran.
    bool changedMeanwhile = false;
    // An earlier installation in the folder was neither finished nor undone.
    bool earlierUnresolved = false;
    // Where that installation's files and the reason it stays are.
    QString unresolvedFolder;
    // Failed, and its rollback stopped part way: the staging folder whose
    // log names each step.
    QString partlyUndoneFolder;
    // Refused before anything changed, and the folder that is the reason.
    TInstallRefusal refusal = TInstallRefusal::None;
    QString refusalFolder;
};

// Installs a verified download: a patch as one transaction with the reply's
// delete list and settings change, its LISP file given the PEXE line and
// queued for the CAD host; a kit only shown. The patch archive is deleted.
TInstallOutcome InstallDownloadedUpdate(const TUpdateReply& reply, const TDownloadChoice& choice,
                                        const QString& downloadedFile, const QString& programFolder,
                                        const QString& exeFile, const TInstallPorts& ports);
