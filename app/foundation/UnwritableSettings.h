#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Settings files this process may not write (a program folder or file of
// another owner, a read-only file system) or could not read whole. What the program saves to such a
// file is kept in memory for the rest of the run instead, so that later
// readers in this process see it, and the user hears of each trouble with
// the file once.
namespace UnwritableSettings {

// What the user is told about a settings file, each once per run: that it
// cannot be read (or only in part), and that what the user saves to it is
// kept only for the run.
enum class Notice { CannotOpen, KeptForRun };

// The content last saved to the file in this run; none while nothing was.
std::optional<QStringList> savedContent(const QString& fileName);
void saveContent(const QString& fileName, const QStringList& lines);
// What was kept for the file reached it (a save kept only for want of its
// lock went through later): later instances use the file again.
void forgetSaved(const QString& fileName);
// A file that stands but could not be read (`error`): its content for the
// run is empty unless something was saved to it already.
void keepUnreadable(const QString& fileName, int error);
// The error by which the file could not be read; 0 when it was not kept so.
int unreadableError(const QString& fileName);
// A file whose bytes are not all text in its encoding: what decoded of it
// (`lines`) is its content for the run unless something was saved to it
// already.
void keepReadInPart(const QString& fileName, const QStringList& lines);
bool readInPart(const QString& fileName);
// True on the first call for a file and notice only: that caller tells the user.
bool firstNotice(const QString& fileName, Notice notice);

} // namespace UnwritableSettings
