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
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcJournal, "sorvan.update.journal")

const QString JournalName = QStringLiteral("journal");
const QString CommittedName = QStringLiteral("committed");
constexpr qint64 MaxJournalBytes = qint64(64) << 20;

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

std::optional<struct stat> statusOf(const QString& path) {
    return platform::entryStatus(platform::toPath(path));
}

// The name holds the file the journal recorded: the same inode, on the same
// device where the journal recorded one.
bool holds(const QString& path, const platform::FileId& recorded) {
    const platform::FileId actual = platform::fileIdOf(platform::toPath(path));
    return recorded.present() && actual.inode == recorded.inode &&
           (recorded.device == 0 || actual.device == recorded.device);
}

// A regular file of the user running the program.
bool ownFile(const QString& path) {
    const std::optional<struct stat> status = statusOf(path);
    return status && S_ISREG(status->st_mode) && status->st_uid == ::geteuid();
}

// A folder of the user running the program that no other user may change.
bool ownFolder(const QString& path) {
    const std::optional<struct stat> status = statusOf(path);
    return status && S_ISDIR(status->st_mode) && status->st_uid == ::geteuid() &&
           (status->st_mode & 022) == 0;
}

// A path the journal of the staging folder `stagingName` may name: inside
// the program folder, in that staging folder or outside every one.
bool validPath(const QString& path, const QString& stagingName) {
    const std::optional<QString> normal = NormaliseUpdatePath(path, false);
    if (!normal || *normal != path || path.endsWith(u'/'))
        return false;
    return !IsInstallationsOwnPath(path) || path.section(u'/', 0, 0) == stagingName;
}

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

// A file's inode (a number in a text; required) and device (journals of
// earlier versions have none: 0), or none when either is not a number.
// Without a prefix, the inode is required; with one, a missing pair is none
// recorded.
std::optional<platform::FileId> readFileId(const QJsonObject& object, const QString& prefix) {
    const QJsonValue inode = object.value(fileKey(prefix, "inode"));
    const QJsonValue device = object.value(fileKey(prefix, "device"));
    if (inode.isUndefined() && device.isUndefined() && !prefix.isEmpty())
        return platform::FileId{};
    bool number = false;
    platform::FileId id;
    id.inode = inode.toString().toULongLong(&number);
    if (!number)
        return std::nullopt;
    if (!device.isUndefined()) {
        id.device = device.toString().toULongLong(&number);
        if (!number)
            return std::nullopt;
    }
    return id;
}

std::optional<TInstallJournal::Move> readMove(const QJsonValue& value) {
    using Way = TInstallJournal::Move::Way;
    if (value.isArray()) {
        const QJsonArray pair = value.toArray();
        if (pair.size() != 2)
            return std::nullopt;
        return TInstallJournal::Move{pair.at(0).toString(), pair.at(1).toString()};
    }
    const QJsonObject object = value.toObject();
    for (const Way way : {Way::Rename, Way::Link, Way::Replace}) {
        const QJsonArray pair = object.value(wayName(way)).toArray();
        if (pair.size() != 2)
            continue;
        TInstallJournal::Move move{pair.at(0).toString(), pair.at(1).toString(), way};
        if (way != Way::Link) {
            move.backup = object.value(QStringLiteral("backup")).toString();
            const std::optional<platform::FileId> file = readFileId(object, QString());
            if (!file)
                return std::nullopt;
            move.file = *file;
        }
        if (way == Way::Replace) {
            const std::optional<platform::FileId> replaced =
                readFileId(object, QStringLiteral("replaced"));
            const std::optional<platform::FileId> kept = readFileId(object, QStringLiteral("kept"));
            if (!replaced || !kept)
                return std::nullopt;
            move.replaced = *replaced;
            move.kept = *kept;
        }
        return move;
    }
    return std::nullopt;
}

// The journal of a staging folder, read without following a link; none when
// it is not a file of the user running the program, cannot be read, or names
// a path it must not.
std::optional<TInstallJournal> readJournal(const QString& staging) {
    const QString stagingName = QFileInfo(staging).fileName();
    const int fd = ::open(encoded(staging + u'/' + JournalName).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        status.st_size > MaxJournalBytes ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const int version = root.value(QStringLiteral("version")).toInt();
    if (version < 1 || version > 4)
        return std::nullopt;
    TInstallJournal journal;
    for (const QJsonValue& value : root.value(QStringLiteral("moves")).toArray()) {
        const std::optional<TInstallJournal::Move> move = readMove(value);
        if (!move || !validPath(move->from, stagingName) || !validPath(move->to, stagingName) ||
            (move->way == TInstallJournal::Move::Way::Replace &&
             !validPath(move->backup, stagingName)))
            return std::nullopt;
        journal.moves.push_back(*move);
    }
    journal.settingsFile = root.value(QStringLiteral("settings")).toString();
    journal.settingsCopy = root.value(QStringLiteral("settingsCopy")).toString();
    if (!journal.settingsFile.isEmpty() && (!validPath(journal.settingsFile, stagingName) ||
                                            journal.settingsFile.startsWith(stagingName + u'/') ||
                                            !validPath(journal.settingsCopy, stagingName) ||
                                            !journal.settingsCopy.startsWith(stagingName + u'/')))
        return std::nullopt;
    return journal;
}

QStringList stagingFolders(const QString& programFolder) {
    return QDir(programFolder)
        .entryList({QString::fromLatin1(InstallStagingPrefix) + u'*'},
                   QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
}

bool sameRegularFile(const QString& one, const QString& other) {
    const std::optional<struct stat> a = statusOf(one);
    const std::optional<struct stat> b = statusOf(other);
    return a && b && S_ISREG(a->st_mode) && platform::sameFile(*a, *b);
}

// Renames what stands at the relative path, which the installation did not
// make, to the first free name "PATH.set-aside", "PATH.set-aside-2", ...;
// false when it cannot.
bool setAside(const QString& programFolder, const QString& relative, TRollBackReport* report) {
    constexpr int MaxAsideNames = 100;
    const QDir folder(programFolder);
    for (int number = 1; number <= MaxAsideNames; ++number) {
        const QString aside = relative + QStringLiteral(".set-aside") +
                              (number == 1 ? QString() : u'-' + QString::number(number));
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
        if (errno != EEXIST)
            break;
    }
    const QString failure =
        relative + QStringLiteral(" is taken by a file the installation did not make, which "
                                  "cannot be set aside");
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
bool undoMove(const QString& programFolder, const TInstallJournal::Move& move,
              TRollBackReport* report) {
    using Way = TInstallJournal::Move::Way;
    const QDir folder(programFolder);
    const QString from = folder.filePath(move.from);
    const QString to = folder.filePath(move.to);
    switch (move.way) {
    case Way::Rename:
        // Made while `to` holds the file moved: whatever stands at `from`
        // came later and is set aside.
        if (move.file.present())
            return !holds(to, move.file) || moveBack(programFolder, move.to, move.from, report);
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
        if (!holds(to, move.file)) {
            // Not made (the name holds the file replaced) or undone (it holds
            // the backup); a journal of an earlier version tells no more.
            // Anything else took the name after the step: the backup comes
            // back in its place.
            if (!move.replaced.present() || holds(to, move.replaced) || holds(to, move.kept))
                return true;
            return holds(backup, move.kept) && RegularFilePresent(backup) &&
                   moveBack(programFolder, move.backup, move.to, report);
        }
        // The file replaced comes back over the new one in one step, so the
        // name is never free.
        if (!RegularFilePresent(backup) || holds(backup, move.file) ||
            !NoLinkOnTheWay(programFolder, move.to) || !NoLinkOnTheWay(programFolder, move.backup))
            return false;
        return InstallFileStep("rename") == 0 &&
               platform::renameOver(platform::toPath(backup), platform::toPath(to));
    }
    }
    return false;
}

// Removes the folder's entries in the order of their names, then the folder;
// a link is removed, never followed.
bool removeTree(const QString& path) {
    bool ok = true;
    for (const QFileInfo& entry : QDir(path).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isDir() && !entry.isSymLink()) {
            ok = removeTree(entry.filePath()) && ok;
            continue;
        }
        ok = InstallFileStep("unlink") == 0 &&
             (::unlink(encoded(entry.filePath()).constData()) == 0 || errno == ENOENT) && ok;
    }
    return InstallFileStep("rmdir") == 0 &&
           (::rmdir(encoded(path).constData()) == 0 || errno == ENOENT) && ok;
}

} // namespace

bool IsInstallationsOwnPath(const QString& relative) {
    const QString first = relative.section(u'/', 0, 0);
    return first.startsWith(QString::fromLatin1(InstallStagingPrefix), Qt::CaseInsensitive) ||
           first.compare(QStringLiteral(".update.lock"), Qt::CaseInsensitive) == 0;
}

bool WriteInstallJournal(const QString& stagingFolder, const TInstallJournal& journal) {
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
    QJsonObject root{{QStringLiteral("version"), 4}, {QStringLiteral("moves"), moves}};
    if (!journal.settingsFile.isEmpty()) {
        root.insert(QStringLiteral("settings"), journal.settingsFile);
        root.insert(QStringLiteral("settingsCopy"), journal.settingsCopy);
    }
    return InstallFileStep("journal") == 0 &&
           platform::replaceFileContent(
               encoded(stagingFolder + u'/' + JournalName).toStdString(),
               QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString(), 0600) &&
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
        if (!undoMove(programFolder, *move, report)) {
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

bool RemoveStagingFolder(const QString& stagingFolder) {
    const QString journal = stagingFolder + u'/' + JournalName;
    if (PathPresent(journal)) {
        if (InstallFileStep("unlink") != 0 ||
            (::unlink(encoded(journal).constData()) != 0 && errno != ENOENT))
            return false;
        platform::syncFolder(platform::toPath(stagingFolder));
    }
    return removeTree(stagingFolder);
}

bool NoteUnresolvedInstallation(const QString& stagingFolder, const QStringList& reasons) {
    const QString text =
        QStringLiteral("The installation of an update whose files this folder keeps was neither "
                       "finished nor undone:\n") +
        reasons.join(u'\n') + u'\n';
    return platform::replaceFileContent(
        encoded(stagingFolder + u'/' + QString::fromLatin1(UnresolvedLogName)).toStdString(),
        text.toStdString(), 0600);
}

bool RecoverInstallationsLocked(const QString& programFolder, QStringList* unresolved) {
    bool resolved = true;
    // A journal that cannot be read is left as it is; a failed rollback
    // says why beside it.
    const auto leave = [&](const QString& staging, const std::optional<QStringList>& reasons) {
        resolved = false;
        if (unresolved != nullptr)
            unresolved->append(staging);
        if (reasons && !NoteUnresolvedInstallation(staging, *reasons))
            qCWarning(lcJournal, "cannot write %s in %s", UnresolvedLogName,
                      qUtf8Printable(staging));
    };
    for (const QString& name : stagingFolders(programFolder)) {
        const QString staging = QDir(programFolder).filePath(name);
        if (!ownFolder(staging)) {
            qCWarning(lcJournal, "%s belongs to another user or others may write it; left alone",
                      qUtf8Printable(name));
            continue;
        }
        if (PathPresent(staging + u'/' + JournalName)) {
            const std::optional<TInstallJournal> journal = readJournal(staging);
            if (!journal) {
                qCWarning(lcJournal, "the journal in %s cannot be read or is not valid; left",
                          qUtf8Printable(name));
                leave(staging, std::nullopt);
                continue;
            }
            if (ownFile(staging + u'/' + CommittedName)) {
                qCInfo(lcJournal, "finishing the installation of %s", qUtf8Printable(name));
            } else {
                qCWarning(lcJournal, "rolling back the interrupted installation of %s",
                          qUtf8Printable(name));
                TRollBackReport report;
                if (!RollBackInstallJournal(programFolder, *journal, &report)) {
                    leave(staging, report.failures);
                    continue;
                }
            }
        }
        if (!RemoveStagingFolder(staging))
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
