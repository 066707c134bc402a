#pragma once

#include "FileReadResult.h"

#include <FileStamp.h>

#include <QString>
#include <QStringList>

#include <optional>

// The reading of a project file (code, layer, band-table, configuration
// file) that is to be written back under its name: what stands at the name
// decides. Nothing there is no file; anything there whose content cannot be
// read (no permission, a read error, a folder, a pipe or a device) is an
// unreadable file, kept as it is, with the system's cause.

struct TProjectFileLines {
    // Read; NoFile when nothing is at the name (or the name is empty);
    // Unreadable, with the cause, when something is there but its content
    // cannot be read.
    FileReadResult result;
    // The file's lines, decoded by its byte-order mark; empty unless read.
    QStringList lines;
    // False when some of the file's bytes are no text in its encoding: the
    // lines hold the file in part (platform::decodeText).
    bool decodedWhole = true;
    // The file read, as it was when opened; none unless read.
    std::optional<platform::FileStamp> stamp;
};

TProjectFileLines ReadProjectFileLines(const QString& fileName);

// True when nothing is at the name (or the name is empty): no file, no
// folder, no pipe. A file there that cannot be read is no missing file.
bool NothingAtName(const QString& fileName);

// The cause of a failed read of a file as the user reads it: the system's
// text for errno `error`, or that the file is no ordinary file.
QString FileReadCause(int error);

// The user's text for an unreadable file: the file's name and the cause, and
// that the file is kept as it is, nothing saved over it.
QString UnreadFileKeptMessage(const QString& fileName, const QString& cause);
