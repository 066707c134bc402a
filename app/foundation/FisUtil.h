#pragma once

#include "FctStrTypes.h"

#include <Clock.h>
#include <FileLocks.h>
#include <TextFile.h>

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// File and path utilities. Paths are POSIX paths with "/" between folders.
// Many operations take care of files that another process holds: they test
// whether a file is locked, wait a bounded time for it, or ask the user
// whether to try again, with a question chosen by the operation.

// Paths and names

// Every backslash written twice, as a path inside a LISP string needs it.
QString DoubleBackslashes(const QString& path);
// path when it is absolute, otherwise folder + path (folder ends with "/").
QString JoinPath(const QString& folder, const QString& path);
// The folder ending with "/"; an empty text stays empty.
QString AddPathDelimiter(const QString& folder);
// text without prefix when it begins with it (case-sensitive).
QString DeleteTextPrefix(const QString& prefix, const QString& text);
// The name without folder and extension (the text from the last ".").
QString ExtractFileNameNoExt(const QString& fileName);
// True when the file's extension, with its dot, equals ext in ASCII upper case.
bool HasFileExt(const QString& fileName, const QString& ext);
bool HasFileExtOf2(const QString& fileName, const QString& ext1, const QString& ext2);
// A text made fit for a file name: with replaceArrows "<->" and "<-->" become
// "⇄", "->" "→" and "<-" "←"; then '"' becomes "'", "*" "x", "/", "\" and "|"
// "-", ":" and "?" ".", "<" "[" and ">" "]". With keepFolder only the name
// part is converted, and the folder is kept in front when it exists.
QString MakeValidFileName(const QString& text, bool keepFolder, bool replaceArrows);
// fileName when no such file exists, else the first free
// folder + name + " (n)" + extension, n = 1, 2, ...
QString MakeUniqueFileName(const QString& fileName);
// The system's temporary folder with a final "/"; def when there is none.
QString GetTempFolder(const QString& def);
// The longest path the file system takes, in bytes of the encoded name.
inline constexpr int MaxPathLength = 4095;
// True, after the error box with the path-too-long message, when the path is
// longer than MaxPathLength.
bool IsPathTooLong(const QString& path);

// File state and locks

bool FolderExists(const QString& folder);
// A file (not a folder) of that name exists; links are followed.
bool FileExistsEx(const QString& fileName);
// The test and clock of the lock waits; tests put fakes in their place
// (nullptr restores the real ones). What is set must outlive its use.
const platform::FileLocks& FileLockTest();
void SetFileLockTest(const platform::FileLocks* locks);
platform::Clock& FileWaitClock();
void SetFileWaitClock(platform::Clock* clock);
// False for a missing file; otherwise true when the file cannot be opened
// the given way now.
bool IsFileLocked(const QString& fileName, platform::LockWay way);
// Waits 250 ms at a time, at most `tries` times, while another holder has the
// file locked for writing; nothing for a missing file or one this user may
// not write (no wait changes that).
void WaitWhileFileLocked(const QString& fileName, int tries);

// The operations of the retry questions.
enum TFileOperation : int {
    foOpen = 0,
    foSave = 1,
    foDelete = 2,
    foRename = 3,
    foCopy = 4,
    foMoveOntoTarget = 5,
    foMove = 6,
    foOverwrite = 7,
};
// While the existing file is held by another program (foOpen: held
// exclusively), asks with the operation's retry question whether to try again.
// False only when the user answered No; true for a missing file and for a
// path that is too long (after its message).
bool CheckFileAccessRetry(const QString& fileName, int operation, bool topMost);

// Files and folders

// Adds folder + name of every file of the folder that matches the mask
// ("*.*" is every file; hidden files included), in the order the file system
// gives them; with recursive, then each subfolder the same way, its files
// before its own subfolders (hidden folders and linked folders are not
// entered). An empty mask finds nothing.
void ListFiles(const QString& folder, const QString& mask, bool recursive, QStringList* list);
// Deletes every file that ListFiles finds, showing the cannot-access message
// for each that cannot be deleted. Refuses an empty folder name. True when
// every file found was deleted.
bool DeleteFiles(const QString& folder, const QString& mask, bool recursive);
// Deletes every file named in the list, the same way.
bool DeleteFileList(const QStringList& list);
// True for a missing file. Otherwise asks to retry while the file is held;
// false when the user declined; then deletes it, false (after the
// cannot-access message) when the deletion failed.
bool DeleteFileChecked(const QString& fileName);
// Copies the file; an existing target is replaced only with overwrite.
bool CopyFileOverwrite(const QString& source, const QString& target, bool overwrite);
// Creates the file empty or empties it, through the atomic replace (so only
// in a folder of the user's own); false, silently, when it cannot.
bool CreateEmptyFile(const QString& fileName);
// Replaces the file by text and CR LF in the ANSI code page; nothing for an
// empty name; false after the cannot-save message when it cannot be written.
bool WriteTextFile(const QString& fileName, const QString& text);
// The lines of a file's bytes held in memory, decoded as LoadListFromFile
// decodes a file; encoding, when given, receives the encoding found, and
// whole whether every byte was text in it (platform::decodeText).
QStringList TextLinesFromBytes(QByteArrayView bytes, platform::TextEncoding* encoding = nullptr,
                               bool* whole = nullptr);
// Loads the lines of the file into the list when the file exists (encoding by
// byte-order mark, else ANSI); false only when the file cannot be read.
bool LoadListFromFile(const QString& fileName, QStringList* list);
bool LoadListFromFileEnc(const QString& fileName, QStringList* list,
                         platform::TextEncoding& encoding);
// Writes the text file again in the encoding; false when it cannot be read or
// written (the file is then unchanged).
bool ConvertFileEncoding(const QString& fileName, platform::TextEncoding encoding);
// 0 ANSI, 1 UTF-8, 3 UTF-16 big endian, anything else UTF-16 little endian.
platform::TextEncoding GetEncodingByType(int code);
// UTF-8 for every code above 1 when utf8Only, else GetEncodingByType.
platform::TextEncoding GetEncodingByTypeEx(int code, bool utf8Only);

// Temporary copies: names in the temporary folder (the program folder when
// there is none) that are deleted when the program ends.

// The temporary folder + the name part of fileName; with unique, another free
// name when that file exists and is locked. Never the path of fileName itself.
// The name is recorded for deletion at the end.
QString MakeTempCopyName(const QString& fileName, bool unique);
// The last recorded name; empty when there is none.
QString GetLastTempCopyName();
bool LastTempCopyExists();
// Deletes every recorded file and forgets the names (at the program's end).
void DeleteTempCopies();

// File dialog filters: pairs of a description and a pattern separated by "|";
// a pattern may list several masks separated by ";".

// The parts joined, a final "|" removed.
QString JoinFilterParts(const TStringsArray& parts);
// A filter as a language file writes it: a line ends its text at ";", so its
// patterns separate their masks by blanks. The same filter with ";" between
// the masks.
QString FilterFromLanguage(const QString& text);
// The extension (without dot) of the first mask of pair `index` (from 1);
// empty when there is no such pair or the extension holds "*".
QString GetFilterExt(const QString& filter, int index);
// The number of the pair whose single mask has the extension ext, else of the
// last "*.*" pair before it, else def (1 when def is below 1).
int FindFilterIndex(const QString& filter, const QString& ext, int def);

// Message texts of the file utilities (the language set-up replaces some).
// Each "..." is filled with the file name.
namespace FisUtilMsg {
extern QString FileExists;
extern QString CannotAccess; // error message 164
extern QString CannotOpen;   // error message 165
// A settings file this user may not write, where the user's choices are not
// saved (an information); two placeholders: the file's name and its folder.
extern QString SettingsKeptForRun;
// The same for a settings file in a folder of another user's, which only
// that user changes; three placeholders: the user, the file's name and its
// folder.
extern QString SettingsInAnotherUsersFolder;
// A settings file that stands but could not be read, whose default
// settings hold for the task (an error); two placeholders: the file and the
// system's cause.
extern QString SettingsUnreadable;
// A settings file whose bytes are not all text in its encoding, whose
// settings that decode hold for the task (an error); one placeholder: the
// file.
extern QString SettingsReadInPart;
// A file that was read and had to be deleted, which stays and would be read
// again; two placeholders: the file's name and its folder.
extern QString ReadFileNotDeleted;
// Two placeholders: the path and the greatest length.
extern QString PathTooLong;
// The retry questions of the operations foOpen ... foOverwrite (confirmation
// messages 518 to 521 replace the first three and the last).
extern QString Retry[8];
} // namespace FisUtilMsg
