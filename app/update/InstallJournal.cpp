#include "InstallJournal.h"

#include "AtomicFile.h"
#include "FileSystem.h"
#include "InstallLock.h"
#include "QtText.h"
#include "SaveTemporaries.h"
#include "UpdatePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcJournal, "sorvan.update.journal")

const QString JournalName = QStringLiteral("journal");
const QString CommittedName = QStringLiteral("committed");
constexpr qint64 MaxJournalBytes = qint64(64) << 20;
constexpr int JournalVersion = 5;

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

std::string entryName(const QString& name) {
    return encoded(name).toStdString();
}

// Which device a file the journal recorded on a device is looked for on:
// the program folder's as it is now for the one the journal recorded for
// the folder, else the one recorded.
struct DeviceMap {
    std::uint64_t recorded = 0;
    std::uint64_t now = 0;
    std::uint64_t operator()(std::uint64_t device) const {
        return recorded != 0 && device == recorded ? now : device;
    }
};

// The name holds the file the journal recorded: the same inode, on the
// device the recorded one is now where the journal recorded one.
bool holds(const QString& path, const platform::FileId& recorded, const DeviceMap& devices) {
    const platform::FileId actual = platform::fileIdOf(platform::toPath(path));
    return recorded.present() && actual.inode == recorded.inode &&
           (recorded.device == 0 || actual.device == devices(recorded.device));
}

// A folder of the user running the program that no other user may change.
bool ownFolder(const struct stat& status) {
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 022) == 0;
}

// A regular file of the user's, open at the descriptor, with no other name.
bool ownSingleFile(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
           status.st_nlink == 1;
}

// The regular file `name` of the open folder, opened for reading without
// following a link and without waiting (a FIFO).
platform::Descriptor openFileAt(int folder, const std::string& name) {
    platform::Descriptor fd(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (fd.valid() && (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)))
        return platform::Descriptor();
    return fd;
}

// At most `limit` bytes of the open file; none when it is longer or cannot
// be read.
std::optional<QByteArray> readAll(int fd, qint64 limit) {
    QByteArray bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return bytes;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        bytes.append(buffer, qsizetype(got));
        if (bytes.size() > limit)
            return std::nullopt;
    }
}

// The text of the proof for the staging folder of this inode.
QByteArray markText(ino_t inode) {
    return "staging folder of an installation, inode " + QByteArray::number(quint64(inode)) + '\n';
}

// The open staging folder holds its proof.
bool hasMark(int staging) {
    struct stat folder {};
    const platform::Descriptor mark = openFileAt(staging, StagingMarkName);
    if (!mark.valid() || !ownSingleFile(mark.get()) || ::fstat(staging, &folder) != 0)
        return false;
    const std::optional<QByteArray> text = readAll(mark.get(), 256);
    return text && *text == markText(folder.st_ino);
}

// ---- The journal's text ----

QString wayName(TInstallJournal::Move::Way way) {
    switch (way) {
    case TInstallJournal::Move::Way::Rename:
        return QStringLiteral("rename");
    case TInstallJournal::Move::Way::Link:
        return QStringLiteral("link");
    case TInstallJournal::Move::Way::Replace:
        break;
    }
    return QStringLiteral("replace");
}

// The keys of a file's device and inode, each with the prefix (camel case).
QString fileKey(const QString& prefix, const char* key) {
    const QString name = QString::fromLatin1(key);
    return prefix.isEmpty() ? name : prefix + name.left(1).toUpper() + name.mid(1);
}

void writeFileId(QJsonObject& object, const QString& prefix, const platform::FileId& id) {
    object.insert(fileKey(prefix, "device"), QString::number(id.device));
    object.insert(fileKey(prefix, "inode"), QString::number(id.inode));
}

// A number written as a text of decimal digits.
std::optional<std::uint64_t> readNumber(const QJsonValue& value) {
    const QString text = value.toString();
    if (!value.isString() || text.isEmpty() || text.size() > 20)
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool number = false;
    const std::uint64_t read = text.toULongLong(&number);
    return number ? std::optional<std::uint64_t>(read) : std::nullopt;
}

// A file's inode and, with `withDevice`, its device, under the prefix.
std::optional<platform::FileId> readFileId(const QJsonObject& object, const QString& prefix,
                                           bool withDevice) {
    platform::FileId id;
    const std::optional<std::uint64_t> inode = readNumber(object.value(fileKey(prefix, "inode")));
    if (!inode)
        return std::nullopt;
    id.inode = *inode;
    if (withDevice) {
        const std::optional<std::uint64_t> device =
            readNumber(object.value(fileKey(prefix, "device")));
        if (!device)
            return std::nullopt;
        id.device = *device;
    }
    return id;
}

// The keys an object has, and no other.
bool hasExactly(const QJsonObject& object, const QStringList& keys) {
    if (object.size() != keys.size())
        return false;
    for (const QString& key : keys)
        if (!object.contains(key))
            return false;
    return true;
}

// A pair of two texts.
std::optional<std::pair<QString, QString>> readPair(const QJsonValue& value) {
    const QJsonArray pair = value.toArray();
    if (!value.isArray() || pair.size() != 2 || !pair.at(0).isString() || !pair.at(1).isString())
        return std::nullopt;
    return std::pair{pair.at(0).toString(), pair.at(1).toString()};
}

// One step as its version wrote it: version 1 only pairs (renames without a
// file); 2 pairs, links, and replacements with a backup and an inode; 3 also
// renames with an inode; 4 renames and replacements with devices, the
// replaced and kept files too, and links; 5 as 4 without pairs and links.
std::optional<TInstallJournal::Move> readMove(const QJsonValue& value, int version) {
    using Way = TInstallJournal::Move::Way;
    if (value.isArray()) {
        const auto pair = readPair(value);
        if (!pair || version >= 4)
            return std::nullopt;
        return TInstallJournal::Move{pair->first, pair->second};
    }
    const QJsonObject object = value.toObject();
    if (!value.isObject() || version == 1)
        return std::nullopt;
    const bool devices = version >= 4;
    for (const Way way : {Way::Rename, Way::Link, Way::Replace}) {
        const QString key = wayName(way);
        if (!object.contains(key))
            continue;
        const auto pair = readPair(object.value(key));
        if (!pair)
            return std::nullopt;
        TInstallJournal::Move move{pair->first, pair->second, way};
        switch (way) {
        case Way::Link:
            if (version == 5 || !hasExactly(object, {key}))
                return std::nullopt;
            return move;
        case Way::Rename: {
            if (version == 2 ||
                !hasExactly(object, devices ? QStringList{key, QStringLiteral("device"),
                                                          QStringLiteral("inode")}
                                            : QStringList{key, QStringLiteral("inode")}))
                return std::nullopt;
            const std::optional<platform::FileId> file = readFileId(object, {}, devices);
            if (!file || !file->present())
                return std::nullopt;
            move.file = *file;
            return move;
        }
        case Way::Replace: {
            const QStringList keys =
                devices ? QStringList{key,
                                      QStringLiteral("backup"),
                                      QStringLiteral("device"),
                                      QStringLiteral("inode"),
                                      QStringLiteral("replacedDevice"),
                                      QStringLiteral("replacedInode"),
                                      QStringLiteral("keptDevice"),
                                      QStringLiteral("keptInode")}
                        : QStringList{key, QStringLiteral("backup"), QStringLiteral("inode")};
            if (!hasExactly(object, keys) || !object.value(QStringLiteral("backup")).isString())
                return std::nullopt;
            move.backup = object.value(QStringLiteral("backup")).toString();
            const std::optional<platform::FileId> file = readFileId(object, {}, devices);
            if (!file || !file->present())
                return std::nullopt;
            move.file = *file;
            if (devices) {
                const auto replaced = readFileId(object, QStringLiteral("replaced"), true);
                const auto kept = readFileId(object, QStringLiteral("kept"), true);
                if (!replaced || !kept)
                    return std::nullopt;
                move.replaced = *replaced;
                move.kept = *kept;
            }
            return move;
        }
        }
    }
    return std::nullopt;
}

// A path the journal of the staging folder `stagingName` may name: inside
// the program folder, in that staging folder or outside every one.
bool validPath(const QString& path, const QString& stagingName) {
    const std::optional<QString> normal = NormaliseUpdatePath(path, false);
    if (!normal || *normal != path || path.endsWith(u'/'))
        return false;
    return !IsInstallationsOwnPath(path) || path.section(u'/', 0, 0) == stagingName;
}

// The step is one an installation makes (ParseInstallJournal).
bool stepOfAnInstallation(const TInstallJournal::Move& move, const QString& stagingName) {
    using Way = TInstallJournal::Move::Way;
    const QString inside = stagingName + u'/';
    const auto below = [&inside](const QString& path, const QString& folder) {
        return path.startsWith(inside + folder)
                   ? std::optional<QString>(path.mid(inside.size() + folder.size()))
                   : std::nullopt;
    };
    const bool fromInside = move.from.startsWith(inside);
    const bool toInside = move.to.startsWith(inside);
    if (fromInside && toInside)
        return false;
    if (fromInside) {
        if (move.way == Way::Link)
            return false;
        if (const auto fresh = below(move.from, QStringLiteral("new/")))
            return move.to == *fresh &&
                   (move.way != Way::Replace ||
                    move.backup == inside + QStringLiteral("old/replaced/") + *fresh ||
                    move.backup == ProgramBackupName(*fresh));
        const auto second = below(move.from, QStringLiteral("old/replaced/"));
        return move.way == Way::Rename && second && move.to == ProgramBackupName(*second);
    }
    if (move.way == Way::Replace)
        return false;
    if (!toInside) // the program to its backup's name (versions 1 to 3)
        return move.to == ProgramBackupName(move.from);
    for (const char* kind : {"old/cleared/", "old/deleted/", "old/replaced/"})
        if (const auto kept = below(move.to, QString::fromLatin1(kind)))
            return *kept == move.from &&
                   (move.way == Way::Rename || QByteArray(kind) == "old/replaced/");
    const auto earlier = below(move.to, QStringLiteral("old/bak/"));
    return move.way == Way::Rename && earlier && move.from == ProgramBackupName(*earlier);
}

bool validMove(const TInstallJournal::Move& move, const QString& stagingName) {
    return validPath(move.from, stagingName) && validPath(move.to, stagingName) &&
           (move.way != TInstallJournal::Move::Way::Replace ||
            validPath(move.backup, stagingName)) &&
           stepOfAnInstallation(move, stagingName);
}

// The device all files of the journal were recorded on, if they share one.
std::uint64_t sharedDevice(const TInstallJournal& journal) {
    std::uint64_t shared = 0;
    for (const TInstallJournal::Move& move : journal.moves)
        for (const platform::FileId& id : {move.file, move.replaced, move.kept}) {
            if (!id.present() || id.device == 0)
                continue;
            if (shared != 0 && id.device != shared)
                return 0;
            shared = id.device;
        }
    return shared;
}

// ---- Staging folders ----

// A staging folder of the user's, open, and what proves it the
// installation's.
struct OpenStaging {
    platform::Descriptor fd;
    bool marked = false;
};

// The staging folder `name` of the open program folder when it is a folder
// of the user's alone; none (with a log line) else.
std::optional<OpenStaging> openStaging(int programFolder, const QString& name) {
    OpenStaging staging{
        platform::Descriptor(platform::openFolderAt(programFolder, entryName(name))), false};
    struct stat status {};
    if (!staging.fd.valid())
        return std::nullopt;
    if (::fstat(staging.fd.get(), &status) != 0 || !ownFolder(status)) {
        qCWarning(lcJournal, "%s belongs to another user or others may write it; left alone",
                  qUtf8Printable(name));
        return std::nullopt;
    }
    staging.marked = hasMark(staging.fd.get());
    return staging;
}

bool presentAt(int folder, const QString& name) {
    struct stat status {};
    return ::fstatat(folder, entryName(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// Removes the open staging folder `name`: its journal first, its proof last,
// then its name while it holds the folder emptied.
bool removeOpenStaging(int programFolder, const QString& name, int staging) {
    if (presentAt(staging, JournalName)) {
        if (!platform::removeEntryAt(staging, entryName(JournalName), InstallFileStep))
            return false;
        ::fsync(staging);
    }
    std::vector<std::string> names = platform::entryNames(staging);
    std::sort(names.begin(), names.end());
    bool ok = true;
    for (const std::string& entry : names)
        if (entry != StagingMarkName)
            ok = platform::removeEntryAt(staging, entry, InstallFileStep) && ok;
    if (!ok)
        return false;
    return platform::removeEntryAt(staging, StagingMarkName, InstallFileStep) &&
           platform::removeOpenedFolderAt(programFolder, entryName(name), staging, InstallFileStep);
}

// The journal of the open staging folder `stagingName`, read without
// following a link; none when it is not a file of the user's of one name,
// cannot be read, or is not valid (ParseInstallJournal). A staging folder
// without the proof may hold only a journal of an earlier version.
std::optional<TInstallJournal> readJournal(const OpenStaging& staging, const QString& stagingName,
                                           int* version) {
    const platform::Descriptor fd = openFileAt(staging.fd.get(), entryName(JournalName));
    if (!fd.valid() || !ownSingleFile(fd.get()))
        return std::nullopt;
    const std::optional<QByteArray> text = readAll(fd.get(), MaxJournalBytes);
    if (!text)
        return std::nullopt;
    *version = QJsonDocument::fromJson(*text).object().value(QStringLiteral("version")).toInt();
    if (!staging.marked && *version >= JournalVersion)
        return std::nullopt;
    return ParseInstallJournal(*text, stagingName);
}

// What of the user's is left in the open staging folder after a rollback,
// one relative path each: anything but the journal, the marks, logs and
// their temporary files, the files extracted ("new/") and second names of
// files that are back at their names (below "old/replaced/", and the copy
// of the settings file).
QStringList ownersFilesLeft(int programFolder, int staging, const TInstallJournal& journal,
                            const QString& below = {}) {
    QStringList left;
    std::vector<std::string> names = platform::entryNames(staging);
    std::sort(names.begin(), names.end());
    for (const std::string& entry : names) {
        const QString name = QFile::decodeName(entry.c_str());
        const QString relative = below + name;
        struct stat status {};
        if (::fstatat(staging, entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (below.isEmpty()) {
            const QString ownNames[] = {JournalName, CommittedName,
                                        QString::fromLatin1(UnresolvedLogName),
                                        QString::fromLatin1(StagingMarkName)};
            const bool ownFile =
                S_ISREG(status.st_mode) &&
                std::any_of(std::begin(ownNames), std::end(ownNames), [&](const QString& own) {
                    return name == own ||
                           platform::temporaryWriter(entry, entryName(own)).has_value();
                });
            if (ownFile || (S_ISDIR(status.st_mode) && name == u"new"))
                continue;
        }
        if (S_ISDIR(status.st_mode) && (!below.isEmpty() || name == u"old")) {
            const platform::Descriptor folder(platform::openFolderAt(staging, entry));
            if (folder.valid())
                left += ownersFilesLeft(programFolder, folder.get(), journal, relative + u'/');
            else
                left.append(relative);
            continue;
        }
        const QString replaced = QStringLiteral("old/replaced/");
        const QString settingsCopy = journal.settingsCopy.section(u'/', 1);
        const QString originalName = relative.startsWith(replaced) ? relative.mid(replaced.size())
                                     : !settingsCopy.isEmpty() && relative == settingsCopy
                                         ? journal.settingsFile
                                         : QString();
        if (S_ISREG(status.st_mode) && !originalName.isEmpty()) {
            const platform::Descriptor second = openFileAt(staging, entry);
            const platform::Descriptor original =
                openFileAt(programFolder, entryName(originalName));
            if (second.valid() && original.valid() &&
                platform::sameContent(second.get(), original.get()))
                continue;
        }
        left.append(relative);
    }
    return left;
}

bool sameRegularFile(const QString& one, const QString& other) {
    const std::optional<struct stat> a = platform::entryStatus(platform::toPath(one));
    const std::optional<struct stat> b = platform::entryStatus(platform::toPath(other));
    return a && b && S_ISREG(a->st_mode) && platform::sameFile(*a, *b);
}

// The lines of UnresolvedLogName for what of the user's a rollback left.
QStringList leftReasons(const QStringList& left) {
    QStringList reasons{QStringLiteral("the rollback ended, but these files of the folder's are "
                                       "still here, which the journal did not put back:")};
    for (const QString& file : left)
        reasons.append(QStringLiteral("  ") + file);
    return reasons;
}

// Writes UnresolvedLogName in the open staging folder, through a temporary
// file renamed over it.
bool noteUnresolved(int staging, const QStringList& reasons) {
    const QByteArray text =
        (QStringLiteral("The installation of an update whose files this folder keeps was neither "
                        "finished nor undone:\n") +
         reasons.join(u'\n') + u'\n')
            .toUtf8();
    const std::string temporary =
        std::string(UnresolvedLogName) + '.' + std::to_string(::getpid()) + "-1.tmp";
    ::unlinkat(staging, temporary.c_str(), 0);
    const platform::Descriptor fd(::openat(
        staging, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    const bool written =
        fd.valid() &&
        ::write(fd.get(), text.constData(), std::size_t(text.size())) == ssize_t(text.size()) &&
        ::fsync(fd.get()) == 0 &&
        ::renameat(staging, temporary.c_str(), staging, UnresolvedLogName) == 0;
    if (!written)
        ::unlinkat(staging, temporary.c_str(), 0);
    return written;
}

// ---- The rollback ----

// Renames what stands at the relative path, which the installation did not
// make, to the first free name "PATH.set-aside", "PATH.set-aside-2", ...;
// false when it cannot.
bool setAside(const QString& programFolder, const QString& relative, TRollBackReport* report) {
    constexpr int MaxAsideNames = 100;
    const QDir folder(programFolder);
    const auto asideName = [&relative](int number) {
        return relative + QStringLiteral(".set-aside") +
               (number == 1 ? QString() : u'-' + QString::number(number));
    };
    int error = EEXIST;
    for (int number = 1; number <= MaxAsideNames && error == EEXIST; ++number) {
        const QString aside = asideName(number);
        if (InstallFileStep("rename") != 0)
            return false;
        if (platform::renameNoReplace(platform::toPath(folder.filePath(relative)),
                                      platform::toPath(folder.filePath(aside)))) {
            qCWarning(lcJournal,
                      "%s was taken by a file the installation did not make; it is kept as %s",
                      qUtf8Printable(relative), qUtf8Printable(aside));
            if (report != nullptr)
                report->setAside.append(aside);
            return true;
        }
        error = errno;
    }
    // Names set aside are never removed (each may be another user's file):
    // with all of them taken, the rollback stops here and says so.
    const QString failure =
        relative + QStringLiteral(" is taken by a file the installation did not make, which ") +
        (error == EEXIST
             ? QStringLiteral("cannot be set aside: ") + asideName(1) + QStringLiteral(" to ") +
                   asideName(MaxAsideNames) + QStringLiteral(" are all taken")
             : QStringLiteral("cannot be set aside (") +
                   QString::fromLocal8Bit(std::strerror(error)) + u')');
    qCWarning(lcJournal, "%s", qUtf8Printable(failure));
    if (report != nullptr)
        report->failures.append(failure);
    return false;
}

// Puts the file at `to` back at `from` (relative paths), setting aside what
// has taken `from` meanwhile.
bool moveBack(const QString& programFolder, const QString& to, const QString& from,
              TRollBackReport* report) {
    const QDir folder(programFolder);
    if (!NoLinkOnTheWay(programFolder, from.section(u'/', 0, -2)) ||
        !NoLinkOnTheWay(programFolder, to) ||
        !QDir().mkpath(QFileInfo(folder.filePath(from)).absolutePath()))
        return false;
    if (PathPresent(folder.filePath(from)) && !setAside(programFolder, from, report))
        return false;
    return NoLinkOnTheWay(programFolder, from) && InstallFileStep("rename") == 0 &&
           platform::renameNoReplace(platform::toPath(folder.filePath(to)),
                                     platform::toPath(folder.filePath(from)));
}

// Undoes one move when it was made; false when it was and cannot be undone.
// `ownAtTo`: a file the installation made at the name `to` after the step
// (the settings file's copy, put back), which tells that the step was made.
bool undoMove(const QString& programFolder, const TInstallJournal::Move& move,
              const DeviceMap& devices, const platform::FileId& ownAtTo, TRollBackReport* report) {
    using Way = TInstallJournal::Move::Way;
    const QDir folder(programFolder);
    const QString from = folder.filePath(move.from);
    const QString to = folder.filePath(move.to);
    switch (move.way) {
    case Way::Rename:
        // Made while `to` holds the file moved: whatever stands at `from`
        // came later and is set aside.
        if (move.file.present())
            return !holds(to, move.file, devices) ||
                   moveBack(programFolder, move.to, move.from, report);
        // A journal of an earlier version, which named no file.
        if (PathPresent(from) || !PathPresent(to))
            return true;
        if (!NoLinkOnTheWay(programFolder, move.from) || !NoLinkOnTheWay(programFolder, move.to) ||
            !QDir().mkpath(QFileInfo(from).absolutePath()))
            return false;
        return InstallFileStep("rename") == 0 &&
               platform::renameNoReplace(platform::toPath(to), platform::toPath(from));
    case Way::Link:
        if (!sameRegularFile(from, to))
            return true;
        if (!NoLinkOnTheWay(programFolder, move.to))
            return false;
        return InstallFileStep("unlink") == 0 && ::unlink(encoded(to).constData()) == 0;
    case Way::Replace: {
        const QString backup = folder.filePath(move.backup);
        if (!holds(to, move.file, devices) && !holds(to, ownAtTo, devices)) {
            // Not made (the name holds the file replaced) or undone (it holds
            // the backup); a journal of an earlier version tells no more.
            // Anything else took the name after the step: the backup comes
            // back in its place.
            if (!move.replaced.present() || holds(to, move.replaced, devices) ||
                holds(to, move.kept, devices))
                return true;
            return holds(backup, move.kept, devices) && RegularFilePresent(backup) &&
                   moveBack(programFolder, move.backup, move.to, report);
        }
        // The file replaced comes back over the new one in one step, so the
        // name is never free.
        if (!RegularFilePresent(backup) || holds(backup, move.file, devices) ||
            !NoLinkOnTheWay(programFolder, move.to) || !NoLinkOnTheWay(programFolder, move.backup))
            return false;
        return InstallFileStep("rename") == 0 &&
               platform::renameOver(platform::toPath(backup), platform::toPath(to));
    }
    }
    return false;
}

} // namespace

bool IsInstallationsOwnPath(const QString& relative) {
    const QString first = relative.section(u'/', 0, 0);
    return first.startsWith(QString::fromLatin1(InstallStagingPrefix), Qt::CaseInsensitive) ||
           first.compare(QStringLiteral(".update.lock"), Qt::CaseInsensitive) == 0;
}

QByteArray InstallJournalText(const TInstallJournal& journal) {
    QJsonArray moves;
    for (const TInstallJournal::Move& move : journal.moves) {
        const QJsonArray pair{move.from, move.to};
        if (move.way == TInstallJournal::Move::Way::Rename && !move.file.present()) {
            moves.append(pair);
            continue;
        }
        QJsonObject step{{wayName(move.way), pair}};
        if (move.way == TInstallJournal::Move::Way::Replace) {
            step.insert(QStringLiteral("backup"), move.backup);
            writeFileId(step, QStringLiteral("replaced"), move.replaced);
            writeFileId(step, QStringLiteral("kept"), move.kept);
        }
        if (move.way != TInstallJournal::Move::Way::Link)
            writeFileId(step, QString(), move.file);
        moves.append(step);
    }
    QJsonObject root{{QStringLiteral("version"), JournalVersion},
                     {QStringLiteral("moves"), moves},
                     {QStringLiteral("device"), QString::number(journal.device)}};
    if (!journal.settingsFile.isEmpty()) {
        root.insert(QStringLiteral("settings"), journal.settingsFile);
        root.insert(QStringLiteral("settingsCopy"), journal.settingsCopy);
        writeFileId(root, QStringLiteral("settingsCopy"), journal.settingsCopyFile);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<TInstallJournal> ParseInstallJournal(const QByteArray& text,
                                                   const QString& stagingName) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue versionValue = root.value(QStringLiteral("version"));
    const int version = versionValue.toInt(0);
    if (!versionValue.isDouble() || versionValue.toDouble() != version || version < 1 ||
        version > JournalVersion)
        return std::nullopt;
    const bool settings =
        root.contains(QStringLiteral("settings")) || root.contains(QStringLiteral("settingsCopy"));
    QStringList keys{QStringLiteral("version"), QStringLiteral("moves")};
    if (settings)
        keys << QStringLiteral("settings") << QStringLiteral("settingsCopy");
    if (version == JournalVersion) {
        keys << QStringLiteral("device");
        if (settings)
            keys << QStringLiteral("settingsCopyDevice") << QStringLiteral("settingsCopyInode");
    }
    if (!hasExactly(root, keys) || !root.value(QStringLiteral("moves")).isArray())
        return std::nullopt;
    TInstallJournal journal;
    for (const QJsonValue& value : root.value(QStringLiteral("moves")).toArray()) {
        const std::optional<TInstallJournal::Move> move = readMove(value, version);
        if (!move || !validMove(*move, stagingName))
            return std::nullopt;
        journal.moves.push_back(*move);
    }
    if (settings) {
        const QJsonValue file = root.value(QStringLiteral("settings"));
        const QJsonValue copy = root.value(QStringLiteral("settingsCopy"));
        journal.settingsFile = file.toString();
        journal.settingsCopy = copy.toString();
        if (!file.isString() || !copy.isString() || !validPath(journal.settingsFile, stagingName) ||
            IsInstallationsOwnPath(journal.settingsFile) ||
            journal.settingsCopy != stagingName + QStringLiteral("/old/settings.copy"))
            return std::nullopt;
    }
    if (version < JournalVersion) {
        journal.device = sharedDevice(journal);
        return journal;
    }
    const std::optional<std::uint64_t> device = readNumber(root.value(QStringLiteral("device")));
    if (!device || *device == 0)
        return std::nullopt;
    journal.device = *device;
    if (settings) {
        const std::optional<platform::FileId> copyFile =
            readFileId(root, QStringLiteral("settingsCopy"), true);
        if (!copyFile || !copyFile->present())
            return std::nullopt;
        journal.settingsCopyFile = *copyFile;
    }
    return journal;
}

QString MakeStagingFolder(int programFolder, const QString& name) {
    constexpr int MaxAttempts = 16;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        QString candidate = name;
        if (candidate.isEmpty()) {
            candidate = QString::fromLatin1(InstallStagingPrefix);
            const QLatin1StringView letters("abcdefghijklmnopqrstuvwxyz0123456789");
            for (int i = 0; i < 8; ++i)
                candidate += letters.at(QRandomGenerator::system()->bounded(int(letters.size())));
        }
        if (InstallFileStep("mkdir") != 0)
            return {};
        if (::mkdirat(programFolder, entryName(candidate).c_str(), 0700) != 0) {
            if (errno == EEXIST && name.isEmpty())
                continue;
            return {};
        }
        // Opened again by its name: what stands there now must be a new,
        // empty folder of the user's alone before it gets its proof.
        const platform::Descriptor staging(
            platform::openFolderAt(programFolder, entryName(candidate)));
        struct stat status {};
        if (!staging.valid() || ::fstat(staging.get(), &status) != 0 || !ownFolder(status) ||
            !platform::entryNames(staging.get()).empty()) {
            qCWarning(lcJournal, "the new staging folder %s was replaced; it is not used",
                      qUtf8Printable(candidate));
            errno = EEXIST;
            return {};
        }
        // The proof reaches the disk with the folder's name, else neither
        // stays.
        const QByteArray text = markText(status.st_ino);
        const bool marked = [&] {
            if (InstallFileStep("mark") != 0)
                return false;
            const platform::Descriptor mark(
                ::openat(staging.get(), StagingMarkName,
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            return mark.valid() &&
                   ::write(mark.get(), text.constData(), std::size_t(text.size())) ==
                       ssize_t(text.size()) &&
                   ::fsync(mark.get()) == 0 && ::fsync(staging.get()) == 0 &&
                   ::fsync(programFolder) == 0;
        }();
        if (!marked) {
            const int error = errno;
            ::unlinkat(staging.get(), StagingMarkName, 0);
            platform::removeOpenedFolderAt(programFolder, entryName(candidate), staging.get());
            errno = error;
            return {};
        }
        return candidate;
    }
    return {};
}

bool WriteInstallJournal(const QString& stagingFolder, const TInstallJournal& journal) {
    TInstallJournal written = journal;
    if (written.device == 0) {
        const std::optional<struct stat> folder =
            platform::entryStatus(platform::toPath(stagingFolder));
        written.device = folder ? folder->st_dev : 0;
    }
    return InstallFileStep("journal") == 0 &&
           platform::replaceFileContent(encoded(stagingFolder + u'/' + JournalName).toStdString(),
                                        InstallJournalText(written).toStdString(), 0600) &&
           platform::syncFolder(platform::toPath(stagingFolder));
}

bool MarkInstallCommitted(const QString& stagingFolder) {
    return InstallFileStep("commit") == 0 &&
           platform::replaceFileContent(encoded(stagingFolder + u'/' + CommittedName).toStdString(),
                                        "1", 0600) &&
           platform::syncFolder(platform::toPath(stagingFolder));
}

bool RollBackInstallJournal(const QString& programFolder, const TInstallJournal& journal,
                            TRollBackReport* report) {
    const QDir folder(programFolder);
    const std::optional<struct stat> folderNow =
        platform::targetStatus(platform::toPath(programFolder));
    const DeviceMap devices{journal.device, folderNow ? std::uint64_t(folderNow->st_dev) : 0};
    bool ok = true;
    QSet<QString> changedFolders{programFolder};
    if (!journal.settingsFile.isEmpty()) {
        // The copy goes back by a rename, which needs no room on a full disk.
        const QString copy = folder.filePath(journal.settingsCopy);
        if (PathPresent(copy)) {
            if (InstallFileStep("rename") != 0 || !RegularFilePresent(copy) ||
                !NoLinkOnTheWay(programFolder, journal.settingsFile) ||
                !NoLinkOnTheWay(programFolder, journal.settingsCopy) ||
                !platform::renameOver(platform::toPath(copy),
                                      platform::toPath(folder.filePath(journal.settingsFile)))) {
                const QString failure = QStringLiteral("cannot restore ") + journal.settingsFile;
                qCWarning(lcJournal, "%s", qUtf8Printable(failure));
                if (report != nullptr)
                    report->failures.append(failure);
                ok = false;
            }
            changedFolders.insert(QFileInfo(folder.filePath(journal.settingsFile)).absolutePath());
        }
        // What a change killed in mid-save left beside the file.
        platform::removeStaleTemporaries(
            encoded(folder.filePath(journal.settingsFile)).toStdString());
    }
    for (auto move = journal.moves.rbegin(); move != journal.moves.rend(); ++move) {
        const platform::FileId ownAtTo =
            move->to == journal.settingsFile ? journal.settingsCopyFile : platform::FileId{};
        if (!undoMove(programFolder, *move, devices, ownAtTo, report)) {
            const QString failure = QStringLiteral("cannot undo the move of ") + move->from +
                                    QStringLiteral(" to ") + move->to;
            qCWarning(lcJournal, "%s", qUtf8Printable(failure));
            if (report != nullptr)
                report->failures.append(failure);
            ok = false;
        }
        changedFolders.insert(QFileInfo(folder.filePath(move->from)).absolutePath());
        changedFolders.insert(QFileInfo(folder.filePath(move->to)).absolutePath());
    }
    for (const QString& changed : changedFolders)
        platform::syncFolder(platform::toPath(changed));
    return ok;
}

bool RemoveStagingFolder(int programFolder, const QString& name) {
    const std::optional<OpenStaging> staging = openStaging(programFolder, name);
    int version = 0;
    if (!staging || (!staging->marked && !readJournal(*staging, name, &version))) {
        qCWarning(lcJournal, "%s holds no proof that an installation made it; it is not removed",
                  qUtf8Printable(name));
        return false;
    }
    return removeOpenStaging(programFolder, name, staging->fd.get());
}

bool RemoveRolledBackStaging(int programFolder, const QString& name,
                             const TInstallJournal& journal) {
    const std::optional<OpenStaging> staging = openStaging(programFolder, name);
    if (!staging || !staging->marked) {
        qCWarning(lcJournal, "%s holds no proof that an installation made it; it is not removed",
                  qUtf8Printable(name));
        return false;
    }
    const QStringList left = ownersFilesLeft(programFolder, staging->fd.get(), journal);
    if (!left.isEmpty()) {
        if (!noteUnresolved(staging->fd.get(), leftReasons(left)))
            qCWarning(lcJournal, "cannot write %s in %s", UnresolvedLogName, qUtf8Printable(name));
        return false;
    }
    return removeOpenStaging(programFolder, name, staging->fd.get());
}

bool NoteUnresolvedInstallation(const QString& stagingFolder, const QStringList& reasons) {
    const platform::Descriptor staging(::open(encoded(stagingFolder).constData(),
                                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return staging.valid() && noteUnresolved(staging.get(), reasons);
}

bool RecoverInstallationsLocked(const QString& programFolder, QStringList* unresolved) {
    const platform::Descriptor program(
        ::open(encoded(programFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!program.valid()) {
        qCWarning(lcJournal, "cannot open %s to recover installations",
                  qUtf8Printable(programFolder));
        return true;
    }
    bool resolved = true;
    // An unresolved staging folder is left as it is, but for the file that
    // says why.
    const auto leave = [&](const QString& staging, const std::optional<QStringList>& reasons) {
        resolved = false;
        if (unresolved != nullptr)
            unresolved->append(staging);
        if (reasons && !NoteUnresolvedInstallation(staging, *reasons))
            qCWarning(lcJournal, "cannot write %s in %s", UnresolvedLogName,
                      qUtf8Printable(staging));
    };
    std::vector<std::string> entries = platform::entryNames(program.get());
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries) {
        const QString name = QFile::decodeName(entry.c_str());
        struct stat status {};
        if (!name.startsWith(QString::fromLatin1(InstallStagingPrefix)) ||
            ::fstatat(program.get(), entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(status.st_mode))
            continue;
        const std::optional<OpenStaging> staging = openStaging(program.get(), name);
        if (!staging)
            continue;
        const int fd = staging->fd.get();
        const QString path = QDir(programFolder).filePath(name);
        if (presentAt(fd, JournalName)) {
            int version = 0;
            const std::optional<TInstallJournal> journal = readJournal(*staging, name, &version);
            if (!journal) {
                qCWarning(lcJournal,
                          "the journal in %s cannot be read, is not valid or (of version %d) "
                          "lies in a folder without the proof of an installation; left",
                          qUtf8Printable(name), version);
                // Said beside it only where the folder is proved the
                // installation's: nothing is written into another.
                leave(path, staging->marked
                                ? std::optional<QStringList>(QStringList{QStringLiteral(
                                      "its journal cannot be read or does not describe the steps "
                                      "an installation makes; nothing was undone")})
                                : std::nullopt);
                continue;
            }
            const platform::Descriptor committed = openFileAt(fd, entryName(CommittedName));
            if (committed.valid() && ownSingleFile(committed.get())) {
                qCInfo(lcJournal, "finishing the installation of %s", qUtf8Printable(name));
            } else {
                qCWarning(lcJournal, "rolling back the interrupted installation of %s",
                          qUtf8Printable(name));
                TRollBackReport report;
                if (!RollBackInstallJournal(programFolder, *journal, &report)) {
                    leave(path, report.failures);
                    continue;
                }
                if (const QStringList left = ownersFilesLeft(program.get(), fd, *journal);
                    !left.isEmpty()) {
                    leave(path, leftReasons(left));
                    continue;
                }
            }
        } else if (!staging->marked) {
            if (platform::entryNames(fd).empty()) {
                if (!platform::removeOpenedFolderAt(program.get(), entry, fd, InstallFileStep))
                    qCWarning(lcJournal, "cannot remove the empty folder %s", qUtf8Printable(name));
            } else {
                qCWarning(lcJournal,
                          "%s is named like a staging folder but holds neither the proof that an "
                          "installation made it nor a journal; left alone",
                          qUtf8Printable(name));
            }
            continue;
        }
        if (!removeOpenStaging(program.get(), name, fd))
            qCWarning(lcJournal, "cannot remove %s", qUtf8Printable(name));
    }
    return resolved;
}

bool RecoverInterruptedInstallations(const QString& programFolder) {
    const std::unique_ptr<TInstallLock> lock = TInstallLock::Take(programFolder);
    if (!lock)
        return false;
    RecoverInstallationsLocked(programFolder);
    return true;
}
