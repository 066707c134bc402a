#pragma once

#include "UpdatePaths.h"

// Whether the file system of the staging folder exchanges two names in one
// step (renameat2 with RENAME_EXCHANGE), which every put-back of a rollback
// makes: the staging folder's empty folders "new" and "old" are made and
// exchanged, which changes nothing a kill could leave half done. 0 when it
// does; else the error (errno is set to it).
[[nodiscard]] int NameExchangeError(const TInstallFolders& folders);

// The error says that the file system makes no exchange of two names
// (exFAT, ntfs3, older FAT drivers, some FUSE file systems).
bool ExchangeUnsupported(int error);
