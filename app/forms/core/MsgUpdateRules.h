#pragma once

#include "FormLangTable.h"

#include <QString>

class TLangFile;

// The update dialog without its widgets: its texts. What it decides about a
// reply and a download is the update service's (<update/UpdateInstallation.h>).

// The dialog's texts: the design's English, replaced by the language's lines.
struct TMsgUpdateTexts {
    QString title = QStringLiteral("Check for Updates");
    QString prodName = QStringLiteral("Product name");
    QString currVer = QStringLiteral("Current version");
    QString newVer = QStringLiteral("Available new version");
    QString relDate = QStringLiteral("Release date");
    QString updType = QStringLiteral("Update type");
    QString updVersion = QStringLiteral("Update version");
    QString patchVersion = QStringLiteral("Patch version");
    QString whatsNew = QStringLiteral("What's new");
    QString showNews = QStringLiteral("Show what's new");
    // "Check for updates every ... days", split at "..." and trimmed.
    QString checkEvery = QStringLiteral("Check for updates every");
    QString days = QStringLiteral("days");
    QString note = QStringLiteral("Close all CAD program windows before using the install button.");
    QString latest = QStringLiteral("You are using the latest version of ....");
    QString dnlKit = QStringLiteral("Download the installer to the „...” file.");
    QString dnlPatch = QStringLiteral("Download the update");
    QString installing = QStringLiteral("Install the update");
    QString install = QStringLiteral("&Install");
    QString close = QStringLiteral("Close");
    QString errDownload = QStringLiteral("Error downloading the installation file!");
    // The service's address in place of "...".
    QString insecureService =
        QStringLiteral("The update service's address „...” does not begin with https://: only a "
                       "secure address is asked for updates.");
    QString errOverwrite =
        QStringLiteral("Some files cannot be saved because it is impossible to overwrite them!");
    QString errDelete =
        QStringLiteral("Some files cannot be deleted because they are opened by another program!");
    // An earlier installation left unresolved (its journal, or files of the
    // folder its rollback did not put back); its staging folder in place of "...".
    QString errUnresolved = QStringLiteral(
        "An earlier update was not fully resolved: its staging folder „...” still holds files of "
        "the program folder or a journal that could not be read or undone. The file "
        "unresolved.log in it, where present, says which and why. No update can be installed "
        "until it is resolved. Each start of the program tries again.");
    // Others may write the program folder or rename in a folder that holds
    // it; that folder in place of "...".
    QString errFolderOpen = QStringLiteral(
        "Other users may write in the folder „...”, which is the program folder or holds it: no "
        "update is installed there, as any of its files could be replaced meanwhile. Let only your "
        "own user write to that folder, then install again.");
    // Others may write a folder inside the program folder that the update
    // writes into; that folder in place of "...".
    QString errSubfolderOpen = QStringLiteral(
        "Other users may write in the folder „...” inside the program folder, which the update "
        "writes into: no update is installed, as any file in it could be replaced meanwhile. Let "
        "only your own user write to that folder, then install again.");
    // Another program changed the files the installation moves while it
    // ran; the cause on the next line.
    QString errChangedMeanwhile = QStringLiteral(
        "Another program changed files of the program folder while the update was installed, so "
        "the installation was stopped, for the reason below.");
    // The installation failed and undoing it stopped part way; its staging
    // folder in place of "...".
    QString errPartlyUndone = QStringLiteral(
        "The update could not be installed, and undoing it stopped part way: some files of the "
        "program folder are still those of the update. The file unresolved.log in its staging "
        "folder „...” names each step made and not made. No update can be installed until it is "
        "resolved. Each start of the program tries again to undo the rest.");
    // Another installation or a start's recovery holds the program folder's
    // lock; the program folder in place of "...".
    QString errLockHeld = QStringLiteral(
        "Another installation, or a start of the program recovering one, is changing the program "
        "folder „...” right now: no update is installed. Install again once it has ended.");
    // The lock cannot be taken; the program folder in place of "...", the
    // cause on the next line.
    QString errLockFailed =
        QStringLiteral("The installation lock of the program folder „...” cannot be taken, for the "
                       "reason below: no update is installed.");
    // The user may not write the program folder, in place of "...".
    QString errNotWritable =
        QStringLiteral("Your user cannot write the program folder „...” (it belongs to another "
                       "user or is read-only): no update is installed. Let your user write the "
                       "folder or install Sorvan in a folder of your own, then install again.");
    // The program folder's file system cannot exchange two names, which a
    // rollback needs; the program folder in place of "...".
    QString errNoExchange = QStringLiteral(
        "The file system of the program folder „...” cannot exchange two names in one step, "
        "which undoing an update needs when it fails: no update is installed there. Install "
        "Sorvan on a disk with a Linux file system (ext4, XFS or Btrfs), then install again.");
    // The program folder is another user's; the folder in place of "...",
    // its owner on the next line.
    QString errNotOwner = QStringLiteral(
        "The program folder „...” belongs to another user, named below: only that user installs "
        "updates there or recovers one, and no other user, root included, changes the folder. "
        "Start Sorvan as that user to install the update.");
    // The CAD's display name goes in place of "...".
    QString confirmOpenCad =
        QStringLiteral("It has been identified that there is an open ... program window! To avoid "
                       "blocking the installer please close this window.\rDo you continue?");

    // The texts of the language's lines that are not empty.
    void Load(const TLangFile& lang);
};

FormLangTable MsgUpdateLangTable();

// The what's-new page's zoom at the form's density: 1 at the density the
// dialog was made at (or without one), else the ratio of the two.
double WhatsNewZoom(int formPPI, int baseDPI);
