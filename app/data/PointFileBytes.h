#pragma once

#include <RegularFile.h>

#include <QByteArray>
#include <QString>

// How reading a point file's bytes ended.
enum class TPointFileRead {
    Read,
    // Nothing there, or something that is no regular file (a folder, a FIFO,
    // a device): never waited for.
    NoFile,
    // More than MaxPointFileBytes, as opened or as read: not read on.
    TooLarge,
    // There but not readable; Error holds the system's error number.
    Unreadable,
};

struct TPointFileBytes {
    TPointFileRead Result = TPointFileRead::NoFile;
    int Error = 0;
    platform::FileContent Content;

    // The bytes read, without a copy: valid while this object lives.
    QByteArray Bytes() const {
        return QByteArray::fromRawData(Content.block.get(), qsizetype(Content.size));
    }
};

// The bytes of a point file, read through one descriptor: its size taken from
// that descriptor. What a file that grows meanwhile gives beyond that size is
// read a 64 KiB piece at a time; the piece that passes MaxPointFileBytes ends
// the reading and is discarded (TooLarge), so at most one such piece past the
// bound is read, whatever the file does meanwhile.
TPointFileBytes ReadPointFileBytes(const QString& FileName);
