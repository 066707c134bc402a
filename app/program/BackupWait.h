#pragma once

#include "Clock.h"

#include <QString>

#include <chrono>

// How long mode /BK waits for the backup file to go, and its step.
inline constexpr std::chrono::milliseconds BackupWaitLimit = std::chrono::minutes(2);
inline constexpr std::chrono::milliseconds BackupWaitStep{250};

// While the backup file exists: deletes it and waits one step, at most
// BackupWaitLimit in all (a file that cannot be deleted is then left, with a
// log line). True when the file is gone.
bool WaitForBackupRemoval(const QString& backupFile, platform::Clock& clock);
