#pragma once

#include "Clock.h"

#include <QString>

#include <chrono>

// How long mode /BK waits for the backup file to go, and its step: the
// program it replaced has ended by then, so a file still there will stay.
inline constexpr std::chrono::milliseconds BackupWaitLimit = std::chrono::seconds(10);
inline constexpr std::chrono::milliseconds BackupWaitStep{250};

// While the backup file exists: deletes it under the folder's installation
// lock and waits one step, at most BackupWaitLimit in all (a file that cannot
// be deleted, or whose folder an installation holds, is then left, with a
// log line). The folder is opened once (OpenProgramFolder: through no link
// another user may have placed) and judged by the update's rule
// (ProgramFolderRefusal): the file is checked and removed through that
// descriptor, and a folder the rule refuses leaves it at once, with a log
// line saying why, also given in `whyLeft` (it names, for a folder of
// another user, its owner). Only a regular file that is not the program
// itself is a backup: anything else of that name is left at once. True
// unless a backup stays.
bool WaitForBackupRemoval(const QString& backupFile, const QString& exeFile, platform::Clock& clock,
                          QString* whyLeft = nullptr);

// The language line that says the backup file could not be deleted, and the
// text it gives for the file.
inline constexpr int LangLineBackupNotRemoved = 698;
QString BackupNotRemovedText(const QString& backupFile);
