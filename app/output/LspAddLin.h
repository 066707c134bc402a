#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A LISP file that could not be read or written.
class LspFileError : public std::runtime_error {
public:
    explicit LspFileError(const QString& fileName)
        : std::runtime_error("Cannot write file " + fileName.toStdString()) {}
    // The same with the reason after ": ".
    LspFileError(const QString& fileName, const QString& reason)
        : std::runtime_error("Cannot write file " + fileName.toStdString() + ": " +
                             reason.toStdString()) {}
};

// Puts "(SETQ VarName"Value")" in front of the text of an existing LISP file,
// in the file's own encoding, so that the CAD host knows the value when it
// loads the file. The value is written as a LISP string (backslashes and
// double quotes escaped). An assignment of the same variable already at the
// head of the file is replaced, so the newest value is the one the host sees.
// The rest of the file keeps its bytes. A missing or empty file is left alone;
// a file that cannot be read or rewritten throws LspFileError.
void WriteLspSetqVar(const QString& value, const QString& varName, const QString& fileName);
// The same on a LISP file's bytes held in memory: the bytes the file gets
// (an empty text stays empty).
QByteArray LspSetqVarBytes(const QByteArray& bytes, const QString& value, const QString& varName);
