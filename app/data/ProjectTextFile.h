#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The project files (layer, band-table, code files) are written as UTF-16
// little endian with a byte-order mark, every line ended by CR LF.

// The bytes of such a file holding the lines.
QByteArray ProjectTextBytes(const QStringList& lines);
// Replaces the file by the lines through a temporary file in the same folder
// and a rename, so that a failed write leaves the old file whole. Nothing
// happens for an empty file name. False, after the cannot-save message, when
// the file could not be written.
bool SaveProjectTextFile(const QString& fileName, const QStringList& lines);
