#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class HeldFileLock;
}

// The written plan of one installation, kept in its staging folder inside
// the program folder, so that an installation cut short (a crash, a kill, a
// power cut) is finished or undone at the program's next start. Every path is
// relative to the program folder.
struct TInstallJournal {
    struct Move {
        QString from;
        QString to;
    };
    // The renames in their order; each one's target is free when it is made.
    std::vector<Move> moves;
    // The settings file the installation changes in place, and its copy as it
    // was before (made only once whole); empty: no change.
    QString settingsFile;
    QString settingsCopy;
};

// Staging folders are named this followed by a random part.
inline constexpr const char* InstallStagingPrefix = ".update-";

// The program folder's installation lock: one installation or recovery at a
// time, held until the returned object goes; none when another process (or
// another holder in this one) has it.
std::unique_ptr<platform::HeldFileLock> TakeInstallLock(const QString& programFolder);

// Writes the journal into the staging folder and forces it to the disk,
// before the first move. False when it could not be written.
bool WriteInstallJournal(const QString& stagingFolder, const TInstallJournal& journal);
// Marks the installation complete: from then on it is finished, not undone.
bool MarkInstallCommitted(const QString& stagingFolder);

// Undoes what was done of the journal: the settings file back from its copy,
// then the moves in reverse order, each one that was made (its source gone,
// its target there). Safe to repeat after a crash in the middle. False when
// something could not be put back (the staging folder must then stay).
bool RollBackInstallJournal(const QString& programFolder, const TInstallJournal& journal);

// With the lock held: every staging folder of the program folder left by an
// installation that did not end is finished (committed) or rolled back, and
// removed; a staging folder without a journal never moved anything and is
// removed. One whose journal cannot be read is left, with a log line.
void RecoverInstallationsLocked(const QString& programFolder);

// At the program's start: takes the lock and recovers. False when another
// installation holds the lock (it is running; nothing is touched).
bool RecoverInterruptedInstallations(const QString& programFolder);
