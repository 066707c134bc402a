#pragma once

#include "MemIniFile.h"
#include "SettingsFileTurn.h"

#include <FileLocks.h>
#include <FileSystem.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>

// One change of a settings file by a step that must know which file it
// wrote (an update's installation, whose rollback puts the old file back
// only over that one). It holds the file's turn in the process and its lock
// (the one TIniFis takes) from the loading to the replacing, so that no other
// copy of the program saves in between; the new content goes to a temporary
// file beside it, forced to the disk, which is named to the caller before it
// is renamed over the file. Nothing is shown or asked; the lock is let go
// when the object goes.
class TIniFileChange : public MemIniFile {
public:
    enum class Outcome {
        Done,
        // Another copy of the program (or another thread of this one) held
        // the file throughout the opening's wait.
        InUse,
        // Something at the lock file's name is no lock file to rely on;
        // Entry() names it and its owner.
        LockRefused,
        // The lock file is missing or not to be relied on, and only the
        // file's owner (Entry(): "user bob (1001)") may make or replace it.
        NotOwner,
        // The lock file cannot be made, opened or locked: Error() says why
        // (ENOLCK and the like where the file system keeps no locks).
        LockFailed,
        // This user may not write the file (marked read-only, another
        // owner's, in a folder that takes no new file, a read-only file
        // system): no wait helps.
        NotWritable,
        // The file cannot be read (Error()).
        NotRead,
        // Some of the file's bytes are no text in its encoding: a save would
        // replace them, so it is not changed.
        ReadInPart,
        // The new content could not be written, forced to the disk or renamed
        // over the file (Error()); the file is as it was.
        NotSaved,
        // The caller stopped it before the rename (Error()); the file is as
        // it was.
        Stopped,
    };

    explicit TIniFileChange(const QString& fileName);
    ~TIniFileChange() override;

    // Waits while another copy holds the file (IniOpeningTries steps on the
    // file clock), takes its lock for writing and loads it; Done when the
    // content may be changed and saved.
    Outcome Open();
    // After a Done opening: writes the content to a new temporary file
    // beside the file, forced to the disk, gives that file to
    // `beforeRename` (which returns false, errno set, to stop), then renames
    // it over the file. The temporary is removed when it was not renamed.
    // The folder's entry is not forced to the disk here.
    Outcome Save(const std::function<bool(const platform::FileId& temporary)>& beforeRename);

    // The system's error of the last failure (LockFailed, NotRead, NotSaved,
    // Stopped).
    int Error() const { return FError; }
    // LockRefused: what stands at the lock file's name; NotOwner: the file's
    // owner.
    const std::string& Entry() const { return FEntry; }

private:
    // Loads the file, with the lock held: Done, NotRead or ReadInPart.
    Outcome Load();

    std::unique_ptr<SettingsFileTurn> FTurn;
    std::unique_ptr<platform::HeldFileLock> FLock;
    int FError = 0;
    std::string FEntry;
};
