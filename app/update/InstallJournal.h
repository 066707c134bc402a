#pragma once

#include "FileSystem.h"
#include "InstallLock.h"
#include "UpdatePaths.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The written plan of one installation, kept in its staging folder inside
// the program folder, so that an installation cut short (a crash, a kill, a
// power cut) is finished or undone at the program's next start. Every path is
// relative to the program folder.
struct TInstallJournal {
    struct Move {
        enum class Way {
            // `from` renamed to `to`, which is free when it is made; `file`,
            // when recorded, the file moved, which tells whether the step was
            // made where `to` names another file meanwhile.
            Rename,
            // `to` made a second name of `from` (its backup, while `from`
            // stays): journals of version 4; an installation now makes its
            // second names before it writes its journal.
            Link,
            // `from` renamed over `to` in one step; `backup` is the second name
            // the step before gave the file replaced, `file` the file moved in,
            // which tells whether the step was made; `replaced` the file `to`
            // named and `kept` the one at `backup` when the plan was made.
            Replace,
        };
        Move(QString from, QString to, Way way = Way::Rename, QString backup = {},
             platform::FileId file = {}, platform::FileId replaced = {}, platform::FileId kept = {})
            : from(std::move(from)), to(std::move(to)), way(way), backup(std::move(backup)),
              file(file), replaced(replaced), kept(kept) {}
        QString from;
        QString to;
        Way way;
        QString backup;
        // A file by its device and inode.
        platform::FileId file;
        platform::FileId replaced;
        platform::FileId kept;
    };
    // The steps in their order.
    std::vector<Move> moves;
    // The settings file the installation changes, and its copy as it was
    // before (a second name of the file, the change being written to a new
    // one); empty: no change.
    QString settingsFile;
    QString settingsCopy;
    // The copy as it was made (journals of version 4 record none): at the
    // settings file's name it is the installation's own file.
    platform::FileId settingsCopyFile;
    // The device of the program folder, where every step lies, when the
    // journal was written (journals of version 4 record none: the device
    // their files share, if one). A file recorded on it is looked for on the
    // device the folder has now, which a restart may number anew.
    std::uint64_t device = 0;
    // The version of the text it was read from; 0 for one made in memory.
    int version = 0;
};

// The version of the journal's text an installation writes now.
inline constexpr int InstallJournalVersion = 5;
// The oldest version read: earlier ones name steps without the files they
// moved, replaced or kept, so a rollback could not tell its own files from
// others'.
inline constexpr int OldestReadInstallJournalVersion = 4;

// The journal's text, of the newest version (InstallJournalVersion).
QByteArray InstallJournalText(const TInstallJournal& journal);
// What a journal's text of a version read describes, in the staging folder
// `stagingName`; none unless every field its version has is there as that
// version wrote it and no other is, and every step is one an installation
// makes: one end in the staging folder ("new/PATH" to PATH, PATH to
// "old/KIND/PATH", the program's second name to its ".bak" name), the
// other outside every staging folder.
std::optional<TInstallJournal> ParseInstallJournal(const QByteArray& text,
                                                   const QString& stagingName);

// Staging folders are named this followed by a random part.
inline constexpr const char* InstallStagingPrefix = ".update-";

// The file in a staging folder that proves the installation made it: the
// user's alone, of one name only, naming the inode of the folder it lies in.
// It is written at once into the new folder, which is the user's alone, so
// nobody else can have put it in a folder renamed to a staging folder's name.
inline constexpr const char* StagingMarkName = "made-by-installation";

// A staging folder opened and checked once: a folder of the user's alone
// (no other user may write it) that holds its proof. Every step in it goes
// through this descriptor, never through its name again.
struct TStagingFolder {
    QString name;
    platform::Descriptor fd;
    // The two folders of the installation, with the program folder open at
    // `programFolder`.
    TInstallFolders folders(int programFolder) const { return {programFolder, name, fd.get()}; }
};

// Makes a new staging folder in the program folder open at `programFolder`
// (named `name`; empty: the prefix and a random part), the user's alone, and
// puts its proof in it (written under a temporary name and renamed to its
// own, so that a proof is whole or absent). None (errno set) when none could
// be made.
std::optional<TStagingFolder> MakeStagingFolder(int programFolder, const QString& name = {});

// Opens the staging folder `name` of the program folder open at
// `programFolder`, never through a link: none (with a log line) unless it is
// a folder of the user's alone that holds its proof.
std::optional<TStagingFolder> OpenStagingFolder(int programFolder, const QString& name);

// The path (relative to the program folder) lies in a staging folder or is
// the lock file: no archive, list or journal may touch it (a journal only its
// own staging folder).
bool IsInstallationsOwnPath(const QString& relative);

// Writes the journal into the staging folder and forces it to the disk,
// before the first move. False when it could not be written.
bool WriteInstallJournal(const TStagingFolder& staging, const TInstallJournal& journal);
// Marks the installation complete: from then on it is finished, not undone.
// False, and no mark left, when the mark could not be forced to the disk.
bool MarkInstallCommitted(const TStagingFolder& staging);

// What a rollback had to do besides the journal, and what it could not do.
struct TRollBackReport {
    enum class Outcome {
        // Every file is back, on the disk.
        Undone,
        // Nothing moved: the plan was refused, or an action failed and every
        // one made before it was undone.
        LeftAsItWas,
        // An action failed and the undo of those made before it failed too:
        // `actions` says which stand made.
        PartlyUndone,
        // Every file is back, but a folder changed could not be forced to
        // the disk.
        NotOnDisk,
    };
    Outcome outcome = Outcome::Undone;
    // The names that files the installation did not make were set aside to.
    QStringList setAside;
    // What could not be put back, one line each.
    QStringList failures;
    // What it left as it was on purpose, one line each (a settings file
    // saved anew since the update changed it).
    QStringList notes;
    // Where it was partly undone: each of its actions, whether it stands
    // made, was undone or was not made, one a line.
    QStringList actions;
};

// Undoes what was done of the journal in the two folders (the program folder
// and the staging folder that holds the journal), all of it or none.
//
// It plans first, moving nothing: the settings file comes back from its copy
// only while its name holds the file the change wrote (TSettingsChangeNote;
// a note of an earlier version without that file: while the copy's bytes
// differ from the file's),
// then each move that was made is undone in reverse order; a file replaced
// comes back only while the name it was kept at holds the file the journal
// recorded there. Every name it looks at is reached through InstallEntryAt,
// so a link on the way, or a folder on the way that other users may change,
// refuses the plan. A name that a file must come back to but that something
// the installation did not make has taken meanwhile is never trusted: that
// entry is renamed aside to a free name "NAME.set-aside" ("NAME.set-aside-2",
// ... "-100"; with all taken, none is removed to make room and the plan is
// refused). Only a plan that every step accepts is carried out, each action
// checking again that its names stand as planned.
//
// Every action can be undone: a file comes back over the installation's in
// one exchange (renameat2 RENAME_EXCHANGE), which leaves the installation's
// file at the name the file came from; that one, and a second name no longer
// needed, are then moved into the staging folder's "rolled-back" folder,
// which goes with the staging folder. A start after a kill in between finds
// the installation's file at the backup's name by the journal and moves it
// there too. When an action fails, those made are undone, newest first, so
// that the folder is as before the rollback; only when an undo fails too is
// it partly undone.
//
// False when the plan was refused, an action failed, or a changed folder
// could not be forced to the disk (the report's outcome says which): the
// staging folder, which still holds the journal, must then stay. Safe to
// repeat after a crash in the middle, and the program's name always names a
// program. The report, when given, gets what was set aside, what failed,
// what was left on purpose and, where it was partly undone, each action's
// state. A plan that puts the settings file back is made again under the
// settings file's lock (the one TIniFis takes), held until the rollback
// ends, unless `settingsLocked` says the caller holds it: no save lands
// between the plan's look at the file and the put-back. A file another copy
// of the program holds throughout the wait refuses the plan.
bool RollBackInstallJournal(const TInstallFolders& folders, const TInstallJournal& journal,
                            TRollBackReport* report = nullptr, bool settingsLocked = false);

// How far an installation's settings change went, noted in its staging
// folder as SettingsChangeNoteName: not begun (noted before the journal);
// writing, with the new file the change wrote beside the settings file,
// noted before that file is renamed over the name (standing at the name, it
// is the change's own file; else the change never reached the name); made,
// the same file, noted once it was renamed over the name and that was forced
// to the disk. Notes of earlier versions say begun (the file written may
// stand at the name or not, unknown which) or made without a digest. A
// writing or made note holds the digest of the bytes written
// (SettingsContentDigest): a file saved later that got the same inode number
// once the change's file was gone is told apart by its bytes.
struct TSettingsChangeNote {
    enum class Stage { NotBegun, Begun, Writing, Made };
    Stage stage = Stage::NotBegun;
    platform::FileId written;
    // The digest of the bytes written; empty for a made note of an earlier
    // version.
    QByteArray digest;
};
// The digest a writing note holds of a settings file's bytes: SHA-256, in
// lower-case hexadecimal.
QByteArray SettingsContentDigest(const QByteArray& bytes);
inline constexpr const char* SettingsChangeNoteName = "settings.change";
// The note's text, and what a text says (none unless it is one).
QByteArray SettingsChangeNoteText(const TSettingsChangeNote& note);
std::optional<TSettingsChangeNote> ParseSettingsChangeNote(const QByteArray& text);
// Writes the note in the staging folder, whole or not at all, on the disk.
bool NoteSettingsChange(const TStagingFolder& staging, const TSettingsChangeNote& note);
// The note in the open staging folder; none where it holds no note of the
// user's (an installation of an earlier version, or one that changed no
// settings file).
std::optional<TSettingsChangeNote> ReadSettingsChangeNote(int staging);

// The file in a staging folder left unresolved that says why.
inline constexpr const char* UnresolvedLogName = "unresolved.log";
// Writes that file with the reasons, one a line, in the staging folder.
bool NoteUnresolvedInstallation(const TStagingFolder& staging, const QStringList& reasons);

// The folder in a staging folder of the files a rollback took off their
// names (what a put-back exchanged out, a second name no longer needed):
// the installation's own, they go with the staging folder.
inline constexpr const char* RolledBackFolderName = "rolled-back";

// Removes the staging folder of the program folder open at `programFolder`
// whole, its journal first, so that a crash on the way leaves the whole
// journal or none, and its proof last, through its descriptor (a link is
// never followed, and its name is removed only while it holds the folder
// emptied).
bool RemoveStagingFolder(int programFolder, const TStagingFolder& staging);

// After a rollback: removes the staging folder as RemoveStagingFolder does
// when nothing of the user's is left in it (only the journal, the marks and
// logs, the files extracted from the archive, and second names or copies of
// files that are back at their names); else keeps it and writes its
// UnresolvedLogName naming what is left (and `left`, when given, gets it).
// Where the settings file's copy from before the update is all that is left
// (a save made since stands at the settings file's name), the copy is moved
// beside the settings file as "NAME.before-update" (or the first free
// "NAME.before-update-N", never over a file) and the folder removed;
// `keptSettingsCopy` gets that path. False when it stays.
bool RemoveRolledBackStaging(int programFolder, const TStagingFolder& staging,
                             const TInstallJournal& journal, QStringList* left = nullptr,
                             QString* keptSettingsCopy = nullptr);

// Why nothing may be changed in the program folder open at `programFolder`
// (named `path` in the text): others may write it, or rename entries in it
// or in a folder above it (platform::folderOpenToOthersOnTheWay), where any
// name could be taken by their file meanwhile; or the user may not write it.
// A folder of another user (root's process included) is refused first,
// its text naming the owner. None (no text) where the user owns the folder
// and alone may write and rename there; else NotOwner, OpenToOthers or
// NotWritable.
struct TFolderRefusal {
    TInstallRefusal kind = TInstallRefusal::None;
    QString text;
    // The folder that is the reason: the program folder, or the folder
    // above it in which others may rename.
    QString folder;
};
TFolderRefusal ProgramFolderRefusal(int programFolder, const QString& path);

// What a recovery did with one update cut short (a staging folder that
// holds a journal): its path and the outcome.
struct TRecoveredUpdate {
    enum class Outcome {
        // Committed: its staging folder is removed.
        Finished,
        // Rolled back, and its staging folder removed.
        Undone,
        // Neither: its journal cannot be read, its rollback was refused or
        // failed and was undone, or something of the user's stays in it.
        Left,
        // Its rollback failed and could be undone only in part.
        PartlyUndone,
        // Rolled back, but a folder could not be forced to the disk.
        NotOnDisk,
        // Its journal is not proved the installation's: nothing is done.
        Unproved,
    };
    QString folder;
    Outcome outcome = Outcome::Left;
};
// The line that says so, for a start's log or its refusal.
QString RecoveredUpdateText(const TRecoveredUpdate& update);

// With the lock held: every staging folder of the program folder open at
// `programFolder` (named `path` in the log) left by an installation that did
// not end is finished (committed) or rolled back, and removed. A staging
// folder is known by its proof (StagingMarkName) alone: one that holds the
// proof but no journal never moved anything (or its installation ended) and
// is removed; one without the proof holding a journal of any version is
// left unresolved; one without either is removed when it holds nothing, or
// only a proof of its own cut short in the writing, and left alone (with a
// log line) otherwise. Only folders and journals of the user running the
// program that no other user may write count, opened through descriptors,
// never through a link; a journal that cannot be read, or names a path
// outside the program folder or through a link, is left, with a log line.
// False when a staging folder stays unresolved (its journal cannot be read
// or is not proved, its rollback failed, or something of the user's stays in
// it after the rollback; the settings file's copy alone is moved beside the
// settings file, as RemoveRolledBackStaging does, and the folder removed): no
// new installation may start over it. Each such
// staging folder is added to `unresolved`; one whose rollback failed, and
// one that holds its proof, gets its UnresolvedLogName file (naming, where
// the rollback was partly undone, each of its steps and whether it stands).
// `recovered` gets what was done with each staging folder that holds a
// journal.
bool RecoverInstallationsLocked(int programFolder, const QString& path,
                                QStringList* unresolved = nullptr,
                                std::vector<TRecoveredUpdate>* recovered = nullptr);

// At the program's start: recovers under the folder's installation lock,
// where the user alone may write and rename (ProgramFolderRefusal), in the
// folder opened once (OpenProgramFolder: through no link another user may
// have placed) and judged and changed through that descriptor alone. False
// when the folder is refused, the lock cannot be taken (on a file system
// without file locks nothing proves that no other start is installing, so
// nothing is touched; held, another installation is at work), or an update
// cut short stays unresolved; `whyNot` then says why and what is left there
// (a line of RecoveredUpdateText for each update cut short that stays), and,
// where an update cut short is left, what the user can do. `lockRefusal`
// gets why the lock was not had (None where it was not asked for),
// `cutShortLeft` whether an update cut short is left in the folder (decided
// under the lock, or where no process can have it), `done` a line of
// RecoveredUpdateText for each update cut short that was finished or undone.
bool RecoverInterruptedInstallations(const QString& programFolder, QString* whyNot = nullptr,
                                     TInstallLock::Refusal* lockRefusal = nullptr,
                                     bool* cutShortLeft = nullptr, QStringList* done = nullptr);
