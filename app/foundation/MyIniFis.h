#pragma once

#include "FctStrTypes.h"
#include "IniControlAccess.h"
#include "LstBool.h"
#include "MemIniFile.h"
#include "SettingsFileTurn.h"

#include <FileSystem.h>

#include <QChar>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// Whether an instance waits while another process holds the file.
enum class TIniWait {
    // Up to 5 seconds when opening and 2.5 seconds after saving.
    WhileHeld,
    // A held file is not loaded or not saved at once (for values the program
    // keeps for itself, which are not worth a wait).
    Never,
};

// The program's settings files (the program's ".ini" file, where every form
// keeps its placement and options in a section of its own, and other files of
// that format).
//
// Several copies of the program may use a file at once. Opening waits up to
// 5 seconds while another copy holds the file; a file that stays held is
// reported and replaced by an empty content that is never written. A
// writable instance writes the whole file, as UTF-16 with a byte-order mark,
// when it is destroyed: after asking the user to retry while the file is
// held, through a temporary file and a rename so that a failed write leaves
// the old file whole. Each instance rewrites the file from the content it
// loaded, so between processes the last writer wins; inside the program a
// writable instance holds the file's turn (SettingsFileTurn) from its loading
// to its saving, so that threads take turns and keep each other's values. A
// turn that does not come within the opening's wait counts as a held file.
//
// Only another holder is waited for. A file the user may not write (marked
// read-only, of another owner, in a folder of another user's, root
// included, or one that takes no new file, on a read-only file system) is
// read as far as the user may read it, without a wait (a link at its name
// is followed by the rule its save follows: only the user's own, in folders
// of the user's), and what writable instances save to it is kept in memory
// for the rest of the run (UnwritableSettings), where every later instance
// of the process reads it. Only "nothing at the name" is no file: a file
// that stands but cannot be read (its mode, another user's, a folder at its
// name, a status or a read that failed) gives the default settings, kept
// for the run the same way, and is never saved over: the first instance
// that is not quiet says why, with the system's cause. A file whose bytes
// are not all text in its encoding (ill-formed UTF-8 after a UTF-8 mark,
// UTF-16 of an odd length or with an unpaired surrogate) is read as far as
// it decodes and kept for the run the same way, so that a save replaces
// none of its bytes. The file is never
// saved without its lock: where none can be had (something else at the
// lock file's name, another user's lock file, a file system without these
// locks) it is handled the same way, and the cause logged once; the next
// writable instance of a file the user may write takes the lock again,
// starting from what was kept, and saves it. An instance opens the file's
// folder once and reads, locks and saves the file through it, never
// through the path again. Opening such a file says nothing; the user is
// told once per file and run, when an instance that is not quiet (one
// whose content the user asked to save) keeps a change there. What quiet
// instances keep (the program's own placements, folders, style) is kept
// without a word. A file the user may not read is reported once per run by
// the first reader that is not quiet, apart from that notice.
class TIniFis : public MemIniFile {
public:
    // With quiet, nothing is shown or asked: a held file is not loaded or
    // not saved, and what is kept for the run of a file the user may not
    // write is kept without a word.
    TIniFis(const QString& fileName, bool onlyRead, bool quiet = false,
            TIniWait wait = TIniWait::WhileHeld);
    ~TIniFis() override;

    bool OnlyRead() const { return FOnlyRead; }
    void SetOnlyRead(bool value) { FOnlyRead = value; }
    // The pixel density at which the pixel values of the current section were
    // stored: the screen's at creation, then as the placement routines set it.
    int FormDPI() const { return FFormDPI; }
    void SetFormDPI(int value) { FFormDPI = value; }
    // True when the file could not be opened and the content is the empty
    // stand-in.
    bool IsFallback() const { return FFallback; }
    // Writes the content now, as the destruction would (which then writes
    // nothing more); false when it was not written: the file could not be
    // opened or stayed held, the user may not write it (the content is then
    // kept in memory), or a write, the sync or the rename failed (the old
    // file is then whole). For a caller that must know the outcome.
    bool Save();

    // Texts
    // "\t", "\n" and "\r" in the value turned back into TAB, LF and CR.
    QString ReadStringRestoreCtrlChar(const QString& section, const QString& ident,
                                      const QString& def) const;
    void WriteStringReplaceCtrlChar(const QString& section, const QString& ident,
                                    const QString& value);
    // The value without its enclosing double quotes (the default too), so that
    // surrounding blanks survive.
    QString ReadStringGhili(const QString& section, const QString& ident, const QString& def) const;
    void WriteStringGhili(const QString& section, const QString& ident, const QString& value);
    // The first character; def for a missing key, character 0 for an empty value.
    QChar ReadChar(const QString& section, const QString& name, QChar def) const;
    // Character 0 is written as an empty value.
    void WriteChar(const QString& section, const QString& name, QChar value);

    // Numbers
    // def when the value lies outside valueMin..valueMax.
    int ReadIntegerI(const QString& section, const QString& name, int def, int valueMin,
                     int valueMax) const;
    // Reals with "." (the program-wide format is set to "." without grouping
    // first); an empty or missing value gives def.
    double ReadExtended(const QString& section, const QString& name, double def) const;
    void WriteExtended(const QString& section, const QString& name, double value);
    double ReadFloat(const QString& section, const QString& name, double def) const override;
    void WriteFloat(const QString& section, const QString& name, double value) override;
    // MulDiv(stored value or def, numerator, denominator).
    int ReadIntegerScaled(const QString& section, const QString& name, int def, int numerator,
                          int denominator) const;
    // A stored value above 0 becomes MulDiv(value, numerator, denominator);
    // other and missing values stay.
    void ChangeIntegerScale(const QString& section, const QString& name, int numerator,
                            int denominator);
    // The same for the keys baseName + fromIndex ... baseName + toIndex.
    void ChangeIntegerScale(const QString& section, const QString& baseName, int fromIndex,
                            int toIndex, int numerator, int denominator);

    // Lists and grids (keys baseName + i, i from 0)
    // Each element becomes MulDiv(stored value or its current value, ...).
    void ReadIntItems(const QString& section, const QString& baseName, int numerator,
                      int denominator, TIntegerArray& intItems) const;
    // The column widths of a grid, every column except avoidCol.
    void ReadIntItems(const QString& section, const QString& baseName, int numerator,
                      int denominator, IniStringGridAccess& grid, int avoidCol) const;
    void ReadIntItems(const QString& section, const QString& baseName, int numerator,
                      int denominator, IniColumnWidthsAccess& listView) const;
    void WriteIntItems(const QString& section, const QString& baseName,
                       const TIntegerArray& intItems);
    void WriteIntItems(const QString& section, const QString& baseName,
                       const IniStringGridAccess& grid);
    void WriteIntItems(const QString& section, const QString& baseName,
                       const IniColumnWidthsAccess& listView);
    // The non-fixed cells, row by row: baseName + "_Count" and
    // baseName + "_Value" + i.
    void ReadValueGrid(const QString& section, const QString& baseName,
                       IniStringGridAccess& grid) const;
    void WriteValueGrid(const QString& section, const QString& baseName,
                        const IniStringGridAccess& grid);
    // The ticked items: baseName + "_Count", then their texts
    // (baseName + "_Value" + i) with useStrItems, else their indexes
    // (baseName + "_Checked" + i).
    void ReadValueItems(const QString& section, const QString& baseName, bool useStrItems,
                        IniCheckListAccess& checkList) const;
    void WriteValueItems(const QString& section, const QString& baseName, bool useStrItems,
                         const IniCheckListAccess& checkList);
    // baseName + "_Count" and the values as baseName + i ("1" or "0").
    void ReadBoolItems(const QString& section, const QString& baseName, TLstBool* lstBool) const;
    void WriteBoolItems(const QString& section, const QString& baseName, const TLstBool* lstBool);

    // The sections that match the pattern: "*abc" those whose name ends with
    // "abc", "abc*" those that begin with it, "abc#" "abc0", "abc1", ... up to
    // the first missing number, anything else the section of that name.
    void ListSections(const QString& pattern, QStringList* list) const;
    // By the value's type: integers (cut to 32 bits), reals, dates, booleans
    // and texts; any other type writes nothing.
    void WriteVariant(const QString& section, const QString& name, const QVariant& value);

    // A count read from the file is taken as at most this many items.
    static constexpr int MaxStoredItemCount = 100000;

private:
    void openFallback();
    // True when the content comes from the run's memory or the user may not
    // write the file: no wait.
    bool openKeptInMemory();
    // Reads what the user may read of the file, to be kept for the run.
    void keepFromFile();
    // Reads the file into the content: the error by which a file standing
    // at the name could not be read, 0 when it was read or none stands there.
    int readFile();
    // The file stands but could not be read (`error`): the default
    // settings are kept for the run, never saved over the file, and the
    // user hears why.
    void keepUnreadable(int error);
    // Some bytes of the file are no text in its encoding: what decoded holds
    // and is kept for the run, never saved over the file.
    void keepReadInPart();
    // The first instance that is not quiet of a file that could not be
    // read, or only in part, tells the user, once per run.
    void tellNotReadWhole() const;
    // Waits while another process holds the file, then loads it.
    bool loadHoldingLock();
    bool saveOnDestroy();
    // Keeps the content for the run; the first change kept that the user
    // asked for tells the user.
    void keepForRun();
    int readCount(const QString& section, const QString& baseName) const;

    // The folder that holds the file, opened once (a link on its way crossed
    // only where no other user may have placed it), and the file's name
    // through it, which every read, lock and save goes through; the file's
    // name itself where the folder could not be opened.
    platform::Descriptor FFolder;
    QString FActing;
    std::unique_ptr<SettingsFileTurn> FTurn;
    bool FOnlyRead;
    bool FFallback = false;
    // The content comes from and goes to the run's memory, not the file.
    bool FKept = false;
    // A kept instance's content as it was opened.
    QStringList FKeptAtOpening;
    // What the run kept for the file for want of its lock at a save, which
    // this instance starts from and saves to the file.
    std::optional<QStringList> FPending;
    int FFormDPI;
    bool FQuiet;
    TIniWait FWait;
};

// For tests: asked before each step of a settings load that can fail
// ("status", "open", "read") with the step; anything but 0 is the error the
// step fails with, unmade. Empty by default.
void SetIniLoadFaultHook(std::function<int(const char* step)> hook);

// TIniFis::ListSections over any content held in memory.
void ListIniSectionsMatching(const MemIniFile& ini, const QString& pattern, QStringList* list);

// As long as an opening waits for another process that holds the file, in
// steps of 250 ms on the file clock (FileWaitClock).
inline constexpr int IniOpeningTries = 20;

// False for a settings file that no wait lets this user write: marked
// read-only, another owner's, in a folder of another user's (only the
// folder's owner changes anything there, root included) or one that takes
// no new file (a save replaces the file through one) or on a read-only file
// system. A file
// without a name goes the usual way and fails when it is saved.
bool MayWriteIniFile(const QString& fileName);

// Routines on a file name: each opens its own TIniFis, which saves when it was
// opened writable. Errors inside are swallowed.
void ListIniSections(const QString& fileName, const QString& pattern, QStringList* list);
void EraseIniSection(const QString& fileName, const QString& section);
void WriteIniValue(const QString& fileName, const QString& section, const QString& name,
                   const QVariant& value);
// def unless the section exists; then the key read as the type of def.
QVariant ReadIniValue(const QString& fileName, const QString& section, const QString& name,
                      const QVariant& def);
int CountTickedItems(const IniCheckListAccess& checkList);
// Saves the choices the user made in a form (what writeChosen puts into an
// instance) through an instance that is not quiet, only when they differ
// from those the form showed (what writeShown puts there): a file that cannot
// take them says so (kept for the run, cannot be saved, held), while a form
// closed without a new choice says nothing. What the program keeps for
// itself next to them goes through a quiet instance.
void WriteUserChoices(const QString& fileName, const std::function<void(TIniFis&)>& writeShown,
                      const std::function<void(TIniFis&)>& writeChosen);
// The same for two values of a settings type with ApplyUserChoices(TIniFis&).
template <typename Settings>
void WriteUserChoices(const QString& fileName, const Settings& shown, const Settings& chosen) {
    WriteUserChoices(
        fileName, [&shown](TIniFis& ini) { shown.ApplyUserChoices(ini); },
        [&chosen](TIniFis& ini) { chosen.ApplyUserChoices(ini); });
}
