#pragma once

#include "FileSystem.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

#include <sys/stat.h>

// Paths that a reply or an archive names, relative to the program folder.

// The path with "\" turned into "/"; refused (nullopt) when it is empty,
// absolute, has a drive letter or any ":", an empty, "." or ".." element, a
// control character, or a "*" anywhere but in the last element (and there only
// with wildcardInLast). A final "/" (an archive's folder entry) is kept.
std::optional<QString> NormaliseUpdatePath(const QString& path, bool wildcardInLast);

// The name the program at `path` is kept under while its new version runs
// for the first time: its name with ".bak" in place of its extension.
QString ProgramBackupName(const QString& path);

// Opens the program folder at `path` once, for an installation, a recovery
// or the installation lock, element by element, crossing a link only where no
// other user may have placed it (platform::openFolderThroughTrustedLinks): the
// folder is then judged and changed through this descriptor alone, never
// through its path again, so that a name another user exchanges meanwhile
// leads nowhere else. Not open, with errno set, when it cannot be (EACCES
// also for a link on the way that another user may have placed).
platform::Descriptor OpenProgramFolder(const QString& path);

// Why the program folder at `path` could not be opened (OpenProgramFolder
// failed with `error`), for a failure or a log line.
QString ProgramFolderNotOpenedText(const QString& path, int error);

// The program folder open as `folder` as the system names it now, else
// `asked`: the name its texts and the paths it reports use.
QString NameOfProgramFolder(int folder, const QString& asked);

// The two folders an installation, its rollback and its clean-up act in,
// each opened and checked once by the caller, who keeps them open: the
// program folder and the installation's staging folder in it. A path
// relative to the program folder whose first element is the staging
// folder's name is reached through the staging folder's descriptor, never
// through that name again.
struct TInstallFolders {
    int program = -1;
    QString stagingName;
    // -1 where no staging folder is open (no path then reaches into one).
    int staging = -1;
};

// The modes of the folders an installation makes: in the program folder,
// and in its staging folder.
inline constexpr mode_t InstalledFolderMode = 0755;
inline constexpr mode_t StagingFolderMode = 0700;
// The mode of a folder made on the way to the relative path: in the staging
// folder its mode, else InstalledFolderMode.
mode_t MadeFolderMode(const TInstallFolders& folders, const QString& relative);

// A path reached from the two folders: the folder it lies in, opened one
// element at a time without following a link, and the name in it.
struct TInstallEntry {
    platform::Descriptor parent;
    std::string name;
    // A link stands on the way: nothing is done through it.
    bool linkOnTheWay = false;
    // A folder on the way that another user may change
    // (platform::callerAloneMayChange), as the system names it: nothing is
    // done through it, as any name in it could be taken meanwhile. Empty
    // when every folder on the way is the caller's alone to change.
    QString othersFolder;
    // What stands at the entry, a link not followed; none when nothing does
    // or its folder was not reached.
    std::optional<struct stat> status() const;
    // The file standing there (none: nothing, or not reached).
    platform::FileId file() const;
};

// The entry of the relative path, the one way an installation, its rollback
// and its clean-up reach a name below the program folder: every folder on
// the way is opened from the one before without following a link, and every
// folder below the program folder is judged by the one rule
// (platform::callerAloneMayChange); with `makeMissing`, the folders on its
// way that are missing are made with that mode. Its parent is not open when
// it cannot be reached (errno set: ELOOP for a link on the way, EACCES for a
// folder others may change, named in othersFolder).
TInstallEntry InstallEntryAt(const TInstallFolders& folders, const QString& relative,
                             std::optional<mode_t> makeMissing = std::nullopt);

// Runs before each change an installation, its rollback or its clean-up
// makes to the file system, with what the change is; tests stop the process
// there, or answer the change with an error number: it is then not made and
// fails with that error, as if the system had refused it. None by default.
void SetInstallFileStepHook(std::function<int(const char* change)> hook);
// 0: make the change; else the error it fails with (errno is set to it).
[[nodiscard]] int InstallFileStep(const char* change);
