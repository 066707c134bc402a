#pragma once

#include <QString>

// The texts about a file that exists but could not be read, which the
// program then never writes over, and about a file an editor would save over
// that it read only in part or that changed since it was read.
namespace FisUtilMsg {
// Two placeholders: the file's name and the cause.
extern QString UnreadFileKept;
// The cause for a file that is no ordinary file (a pipe, a device, a socket).
extern QString NotOrdinaryFile;
// The file's name: the question before a save over a file that was changed,
// replaced or removed since it was read.
extern QString ChangedSinceRead;
// The file's name: the note on opening a file read only in part, and the
// question before a save over it.
extern QString ReadInPart;
extern QString SaveOverReadInPart;
} // namespace FisUtilMsg
