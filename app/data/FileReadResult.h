#pragma once

#include <QString>
#include <QtGlobal>

// How a reader of an outside file ended.
enum class FileReadStatus {
    Read,       // read; the data replaced what was there
    NoFile,     // no name, or no file under the name
    Unreadable, // the file exists but cannot be read
    BadContent, // read, but nothing usable in it (or not of the kind asked)
    Cancelled,  // stopped through the progress interface; nothing changed
};

// The one result of the readers of outside files (the point lists, the code,
// layer and band-table files, the configuration): the status, the message
// that says what went wrong, the line where the reader can tell it, and the
// reader's designed result number, which the designed entries return and
// numbered messages derive from. Readers throw nothing through it.
struct FileReadResult {
    FileReadStatus status = FileReadStatus::Read;
    // The designed result number (a message number); 0 when read.
    int code = 0;
    // Empty when read.
    QString message;
    // 1-based line of the first fault; 0 when unknown.
    qint64 line = 0;

    bool ok() const { return status == FileReadStatus::Read; }

    static FileReadResult unreadable(const QString& fileName, int code = 0) {
        return {FileReadStatus::Unreadable, code,
                QStringLiteral("Cannot read file %1").arg(fileName), 0};
    }
};
