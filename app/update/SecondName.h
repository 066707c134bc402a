#pragma once

#include "UpdatePaths.h"

#include <QString>

// Gives the file at the entry `from` a second name `to` (free, in the same
// file system), so that it survives the file being replaced: a hard link,
// else, where the system refuses one (file systems without links, files of
// another user), a copy with the file's permission bits and, where the
// process may give it, its owner, written under a temporary name of its own
// in `to`'s folder, forced to the disk and renamed into place whole. Only a
// regular file is copied: anything else at `from` (a FIFO) is refused at
// once, never waited for. Both entries act through the folders they opened.
// Empty on success; else what failed (naming `fromName`), with the system's
// causes.
QString KeepSecondName(const TInstallEntry& from, const TInstallEntry& to, const QString& fromName);
