#pragma once

#include <QString>
#include <QtGlobal>

#include <utility>

// How a reader of an outside file ended.
enum class FileReadStatus {
    Read,       // read; the data replaced what was there
    NoFile,     // no name, or no file under the name
    Unreadable, // something is at the name but cannot be read as a file
    BadContent, // read, but nothing usable in it (or not of the kind asked)
    Cancelled,  // stopped through the progress interface; nothing changed
};

// The one result of the readers of outside files (the point lists, the code,
// layer and band-table files, the configuration): the status, the message
// that says what went wrong, the line where the reader can tell it, and the
// reader's designed result number, which the designed entries return and
// numbered messages derive from. Readers throw nothing through it.
struct FileReadResult {
    FileReadResult() = default;
    FileReadResult(FileReadStatus readStatus, int readCode, QString readMessage, qint64 faultLine,
                   QString readCause = {})
        : status(readStatus), code(readCode), message(std::move(readMessage)), line(faultLine),
          cause(std::move(readCause)) {}

    FileReadStatus status = FileReadStatus::Read;
    // The designed result number (a message number); 0 when read.
    int code = 0;
    // Empty when read.
    QString message;
    // 1-based line of the first fault; 0 when unknown.
    qint64 line = 0;
    // Why an unreadable file could not be read, as the system tells it
    // ("Permission denied"); empty when unknown or read.
    QString cause;

    bool ok() const { return status == FileReadStatus::Read; }

    static FileReadResult unreadable(const QString& fileName, int code = 0,
                                     const QString& cause = {}) {
        return {FileReadStatus::Unreadable, code,
                QStringLiteral("Cannot read file %1").arg(fileName), 0, cause};
    }
};
