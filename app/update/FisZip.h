#pragma once

#include "InstallRefusal.h"

#include <QString>
#include <QStringList>

#include <functional>

// One change of a settings file after an installation: with ident, that key
// of that section set to newValue; without it, every section matching the
// pattern section erased.
struct TSettingsChange {
    QString file; // relative to the program folder
    QString section;
    QString ident;
    QString newValue;
};

struct TInstallRequest {
    QString zipFileName;
    QString destFolder;
    // Only files that exist are replaced; new files only with newExt.
    bool onlyExisting = true;
    QString exeName;
    // When the archive has a file with clearExt, every such file of the folder goes first.
    QString clearExt;
    // The target of the first entry with findExt is reported.
    QString findExt;
    QString newExt;
    // Files to delete, relative to the folder, "*" allowed in the last element.
    // A list that reaches the program, its settings or LISP file, the settings
    // file of the change or a file being installed is refused.
    QStringList deleteFiles;
    TSettingsChange change;
    // Called at each step: "extract", "replace" (the journal is on the disk),
    // "move" (before each step of the journal), "delete" (before the first
    // rename of the delete list, when it has files), "settings", "commit"
    // (before the commit mark is written), "committed" (before the staging
    // folder goes). An exception from it before "committed" counts as that
    // step failing (tests).
    std::function<void(const char* step)> onStep;
};

struct TInstallResult {
    bool ok = false;
    // The program was moved to its ".bak" name: the program must restart
    // with "/BK" to remove it. Libraries are replaced by a rename like every
    // other file (a process that has one loaded keeps its old copy).
    bool bakCreated = false;
    QString foundFile;
    // What failed, for the message; empty after success.
    QString failure;
    // The failure was a file of the delete list that could not be removed.
    bool deleteFailed = false;
    // Another program changed what the installation moves while it ran.
    bool changedMeanwhile = false;
    // Refused: an earlier installation in the folder was neither finished
    // nor undone (its journal stays until a start or installation resolves it).
    bool earlierUnresolved = false;
    // Its staging folder, which holds what it kept and the file that says why
    // (UnresolvedLogName).
    QString unresolvedFolder;
    // Failed, and its own rollback stopped part way: its staging folder, whose
    // UnresolvedLogName names each step made and not made (empty otherwise).
    QString partlyUndoneFolder;
    // Refused before anything changed (None when it was not), and the folder
    // that is the reason: for OpenToOthers the program folder or the folder
    // above it others may rename in, for SubfolderOpenToOthers the folder
    // inside it, else the program folder.
    TInstallRefusal refusal = TInstallRefusal::None;
    QString refusalFolder;
};

// Installs a patch archive as one transaction under the folder's
// installation lock, in the program folder opened once (OpenProgramFolder:
// through no link another user may have placed), judged and changed through
// that descriptor alone and named as the system names it. It is refused while another installation
// holds the lock, in a folder the user may not write, and in a folder that other users may write or
// swap through a folder above it, or whose folders inside that the update writes into they may
// write: any name there could be taken by a file of theirs meanwhile. The archive is checked, its
// files extracted with their modes into a staging folder inside the program folder, the plan of
// renames written there as a journal, the files of clearExt moved to a
// backup there, each file replaced kept under a second name (the program's
// ".bak", else in the backup) and the new one renamed over it, then the
// delete list and the settings change made, and the program checked to be
// executable. Any failure moves everything back: the folder is as it was; a
// crash is finished or undone by the next start
// (RecoverInterruptedInstallations), and while an earlier installation stays
// unresolved no new one starts. Every path of the archive and the lists must
// stay inside the folder. A file that replaces an executable stays
// executable whatever mode the archive records.
TInstallResult InstallUpdate(const TInstallRequest& request);
