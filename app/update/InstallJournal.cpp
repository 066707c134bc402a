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

quint64 inodeOf(const QString& path) {
    return platform::fileIdOf(platform::toPath(path)).inode;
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
            bool number = false;
            move.backup = object.value(QStringLiteral("backup")).toString();
            move.inode = object.value(QStringLiteral("inode")).toString().toULongLong(&number);
            if (!number)
                return std::nullopt;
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
    if (version < 1 || version > 3)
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

// Undoes one move when it was made; false when it was and cannot be undone.
bool undoMove(const QString& programFolder, const TInstallJournal::Move& move) {
    using Way = TInstallJournal::Move::Way;
    const QDir folder(programFolder);
    const QString from = folder.filePath(move.from);
    const QString to = folder.filePath(move.to);
    switch (move.way) {
    case Way::Rename:
        if (PathPresent(from) || !PathPresent(to) || (move.inode != 0 && inodeOf(to) != move.inode))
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
        if (inodeOf(to) != move.inode)
            return true;
        // The file replaced comes back over the new one in one step, so the
        // name is never free.
        const QString backup = folder.filePath(move.backup);
        if (!RegularFilePresent(backup) || inodeOf(backup) == move.inode ||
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
        if (move.way == TInstallJournal::Move::Way::Rename && move.inode == 0) {
            moves.append(pair);
            continue;
        }
        QJsonObject step{{wayName(move.way), pair}};
        if (move.way == TInstallJournal::Move::Way::Replace)
            step.insert(QStringLiteral("backup"), move.backup);
        if (move.way != TInstallJournal::Move::Way::Link)
            step.insert(QStringLiteral("inode"), QString::number(move.inode));
        moves.append(step);
    }
    QJsonObject root{{QStringLiteral("version"), 3}, {QStringLiteral("moves"), moves}};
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

bool RollBackInstallJournal(const QString& programFolder, const TInstallJournal& journal) {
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
                qCWarning(lcJournal, "cannot restore %s", qUtf8Printable(journal.settingsFile));
                ok = false;
            }
            changedFolders.insert(QFileInfo(folder.filePath(journal.settingsFile)).absolutePath());
        }
        // What a change killed in mid-save left beside the file.
        platform::removeStaleTemporaries(
            encoded(folder.filePath(journal.settingsFile)).toStdString());
    }
    for (auto move = journal.moves.rbegin(); move != journal.moves.rend(); ++move) {
        if (!undoMove(programFolder, *move)) {
            qCWarning(lcJournal, "cannot undo the move of %s", qUtf8Printable(move->from));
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

bool RecoverInstallationsLocked(const QString& programFolder) {
    bool resolved = true;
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
                resolved = false;
                continue;
            }
            if (ownFile(staging + u'/' + CommittedName)) {
                qCInfo(lcJournal, "finishing the installation of %s", qUtf8Printable(name));
            } else {
                qCWarning(lcJournal, "rolling back the interrupted installation of %s",
                          qUtf8Printable(name));
                if (!RollBackInstallJournal(programFolder, *journal)) {
                    resolved = false;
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
