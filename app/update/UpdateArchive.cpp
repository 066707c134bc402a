/*
 * Reads a zip archive, from a file or from memory, and vets all of it before anything is unpacked.
 * A failed open leaves no archive, which Check reports as its first fault. Check then walks the
 * entries and reads their data to the end, building the list that Extract's entries come from.
 * Extract must follow a successful Check, since it does not test for an open archive itself. Both
 * read through readAll, one dropping the data and the other writing it.
 */
#include "UpdateArchive.h"

#include "UpdatePaths.h"

#include <QFile>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>

TUpdateArchive::TUpdateArchive(const QString& fileName) {
    int error = 0;
    archive_ =
        zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
}

// The source is made without copying the data, so it points into bytes_, which has to stay
// unchanged for as long as the archive is open.
TUpdateArchive::TUpdateArchive(const QByteArray& bytes) : bytes_(bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(bytes_.constData(), zip_uint64_t(bytes_.size()), 0, &error);
    if (source != nullptr) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        // A successful open takes over the source; after a failed one it still belongs to the
        // caller and must be freed here.
        if (archive_ == nullptr)
            zip_source_free(source);
    }
    zip_error_fini(&error);
}

TUpdateArchive::~TUpdateArchive() {
    if (archive_ != nullptr)
        zip_discard(archive_);
}

// Passes the entry to the sink piece by piece and succeeds only if exactly the expected number of
// bytes came out.
bool TUpdateArchive::readAll(quint64 index, qint64 expected,
                             const std::function<bool(const char*, qint64)>& sink) const {
    zip_file_t* file = zip_fopen_index(archive_, index, 0);
    if (file == nullptr)
        return false;
    std::array<char, 65536> buffer{};
    qint64 total = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t read = zip_fread(file, buffer.data(), buffer.size());
        if (read < 0) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        total += read;
        // The total is tested before the sink runs, so bytes beyond the declared size are never
        // handed on: with 10 expected and 12 read, the sink is not called.
        if (total > expected || !sink(buffer.data(), read)) {
            ok = false;
            break;
        }
    }
    // Closing reports a checksum error of an entry read to its end.
    if (zip_fclose(file) != 0)
        ok = false;
    return ok && total == expected;
}

// Adds a file that passes to entries_ and its size to the running total. Folders are checked too,
// but are neither listed nor counted. The raw name is stored early, so that it names the culprit
// on a later fault and serves Check's search for duplicates.
TArchiveFault TUpdateArchive::checkEntry(quint64 index, qint64& total) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, ZIP_FL_ENC_GUESS, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE))
        return TArchiveFault::Damaged;
    faultEntry_ = QString::fromUtf8(stat.name);
    const std::optional<QString> path = NormaliseUpdatePath(faultEntry_, false);
    if (!path || faultEntry_.contains(u'\\'))
        return TArchiveFault::BadName;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    std::optional<mode_t> mode;
    if (zip_file_get_external_attributes(archive_, index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
        // Unix archives keep the file mode in the upper 16 bits: 0100755 there is a regular file
        // and gives mode 0755.
        if (S_ISLNK(attributes >> 16))
            return TArchiveFault::Link;
        // Archives made by tools that record no type keep their bits too.
        if (S_ISREG(attributes >> 16) || (attributes >> 16 & S_IFMT) == 0)
            mode = mode_t(attributes >> 16) & 07777;
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return TArchiveFault::Encrypted;
    if (path->endsWith(u'/'))
        return TArchiveFault::None;
    // The first comparison is unsigned, so a huge declared size is caught before the cast could
    // make it negative.
    if (stat.size > zip_uint64_t(MaxTotalSize) || total + qint64(stat.size) > MaxTotalSize)
        return TArchiveFault::TooLarge;
    total += qint64(stat.size);
    // Unpacking everything once brings out a wrong size or checksum before Extract writes a file.
    if (!readAll(index, qint64(stat.size), [](const char*, qint64) { return true; }))
        return TArchiveFault::Damaged;
    entries_.push_back({*path, qint64(stat.size), index, mode});
    return TArchiveFault::None;
}

TArchiveFault TUpdateArchive::Check() {
    entries_.clear();
    faultEntry_.clear();
    if (archive_ == nullptr)
        return TArchiveFault::NotAnArchive;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    if (count < 0)
        return TArchiveFault::NotAnArchive;
    if (count > MaxEntries)
        return TArchiveFault::TooManyEntries;
    qint64 total = 0;
    QSet<QString> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const TArchiveFault fault = checkEntry(quint64(i), total);
        if (fault != TArchiveFault::None) {
            entries_.clear();
            return fault;
        }
        // Names that differ only in case count as one, and so do a folder "a/" and a file "a",
        // since they could not stand side by side on every file system.
        QString key = faultEntry_.toLower();
        key.replace(u'\\', u'/');
        if (key.endsWith(u'/'))
            key.chop(1);
        if (names.contains(key)) {
            entries_.clear();
            return TArchiveFault::Duplicate;
        }
        names.insert(key);
    }
    faultEntry_.clear();
    return TArchiveFault::None;
}

// The owner can always read and write, group and others never write, and execute bits of the
// replaced file survive, each with its read bit. Recorded 0644 over a replaced 0755 gives 0755;
// nothing recorded over 0600 stays 0600.
mode_t InstalledFileMode(std::optional<mode_t> recorded, mode_t replaced) {
    const mode_t execute = replaced & 0111;
    return ((recorded ? *recorded : replaced) & 0755) | 0600 | execute | execute << 2;
}

bool TUpdateArchive::Extract(const TArchiveEntry& entry, const QString& fileName,
                             mode_t replacedMode) const {
    QFile file(fileName);
    // NewOnly makes the open fail if the name is taken, so an existing file is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool read = readAll(entry.index, entry.size, [&file](const char* data, qint64 size) {
        return file.write(data, size) == size;
    });
    // The mode is set on the open file, so the umask plays no part.
    const bool flushed =
        file.flush() && ::fchmod(file.handle(), InstalledFileMode(entry.mode, replacedMode)) == 0 &&
        ::fsync(file.handle()) == 0;
    // The error is asked for after closing, so that a failure of the close itself counts too.
    file.close();
    return read && flushed && file.error() == QFileDevice::NoError;
}

QString ArchiveFaultText(TArchiveFault fault) {
    // There is no default case, so a compiler can warn when a new fault has no text.
    switch (fault) {
    case TArchiveFault::None:
        return {};
    case TArchiveFault::NotAnArchive:
        return QStringLiteral("the file is not a zip archive");
    case TArchiveFault::TooManyEntries:
        return QStringLiteral("the archive has too many entries");
    case TArchiveFault::BadName:
        return QStringLiteral("an entry's name leads outside the program folder");
    case TArchiveFault::Link:
        return QStringLiteral("an entry is a link");
    case TArchiveFault::Duplicate:
        return QStringLiteral("two entries have the same name");
    case TArchiveFault::Encrypted:
        return QStringLiteral("an entry is encrypted");
    case TArchiveFault::TooLarge:
        return QStringLiteral("the archive is too large");
    case TArchiveFault::Damaged:
        return QStringLiteral("the archive is damaged");
    }
    return {};
}
