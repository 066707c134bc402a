#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include <sys/types.h>

struct zip;

// One file of an update archive, its path checked and normalised.
struct TArchiveEntry {
    QString path;
    qint64 size = 0;
    quint64 index = 0;
    // The permission bits the archive records for the file (Unix archives only).
    std::optional<mode_t> mode;
};

// The mode an installed file gets: the recorded one (without a record, that
// of the file it replaces, `replaced`) limited to rwx for the owner and r-x
// for the others, never a set-id or sticky bit, and always readable and
// writable by the owner. A file that replaces an executable keeps its
// execute bits, with read where it may be run.
mode_t InstalledFileMode(std::optional<mode_t> recorded, mode_t replaced);

enum class TArchiveFault {
    None,
    NotAnArchive,
    TooManyEntries,
    BadName,   // "..", an absolute name, a drive letter, a control character
    Link,      // a symbolic link
    Duplicate, // two entries of one name (letter case ignored)
    Encrypted,
    TooLarge, // an entry or the whole beyond the limits
    Damaged,  // a checksum, size or compression error while reading
};

// A patch archive opened read-only, from a file or from memory. Check reads
// every entry once, so a bad checksum is found before anything is written.
class TUpdateArchive {
public:
    static constexpr int MaxEntries = 10000;
    static constexpr qint64 MaxTotalSize = qint64(2) << 30;

    explicit TUpdateArchive(const QString& fileName);
    explicit TUpdateArchive(const QByteArray& bytes);
    ~TUpdateArchive();
    TUpdateArchive(const TUpdateArchive&) = delete;
    TUpdateArchive& operator=(const TUpdateArchive&) = delete;

    TArchiveFault Check();
    // The entry at fault after Check.
    QString FaultEntry() const { return faultEntry_; }
    // The files (folders left out), after a Check without fault.
    const std::vector<TArchiveEntry>& Entries() const { return entries_; }
    // Writes the entry's bytes to a new file with InstalledFileMode(the
    // entry's mode, replacedMode), flushed to the disk; false on any read or
    // write error (the file may be left partly written).
    bool Extract(const TArchiveEntry& entry, const QString& fileName,
                 mode_t replacedMode = 0644) const;

private:
    TArchiveFault checkEntry(quint64 index, qint64& total);
    bool readAll(quint64 index, qint64 expected,
                 const std::function<bool(const char*, qint64)>& sink) const;

    QByteArray bytes_;
    zip* archive_ = nullptr;
    QString faultEntry_;
    std::vector<TArchiveEntry> entries_;
};

// A short text of the fault, for the messages.
QString ArchiveFaultText(TArchiveFault fault);
