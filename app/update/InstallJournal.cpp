#include "InstallJournal.h"

#include "FileLocks.h"
#include "SafeSaveFile.h"
#include "UpdatePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcJournal, "sorvan.update.journal")

const QString JournalName = QStringLiteral("journal");
const QString CommittedName = QStringLiteral("committed");

bool validPath(const QString& path) {
    const std::optional<QString> normal = NormaliseUpdatePath(path, false);
    return normal && *normal == path && !path.endsWith(u'/');
}

std::optional<TInstallJournal> readJournal(const QString& stagingFolder) {
    QFile file(stagingFolder + u'/' + JournalName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.value(QStringLiteral("version")).toInt() != 1)
        return std::nullopt;
    TInstallJournal journal;
    for (const QJsonValue& value : root.value(QStringLiteral("moves")).toArray()) {
        const QJsonArray pair = value.toArray();
        if (pair.size() != 2)
            return std::nullopt;
        TInstallJournal::Move move{pair.at(0).toString(), pair.at(1).toString()};
        if (!validPath(move.from) || !validPath(move.to))
            return std::nullopt;
        journal.moves.push_back(move);
    }
    journal.settingsFile = root.value(QStringLiteral("settings")).toString();
    journal.settingsCopy = root.value(QStringLiteral("settingsCopy")).toString();
    if (!journal.settingsFile.isEmpty() &&
        (!validPath(journal.settingsFile) || !validPath(journal.settingsCopy)))
        return std::nullopt;
    return journal;
}

QStringList stagingFolders(const QString& programFolder) {
    return QDir(programFolder)
        .entryList({QString::fromLatin1(InstallStagingPrefix) + u'*'},
                   QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
}

} // namespace

std::unique_ptr<platform::HeldFileLock> TakeInstallLock(const QString& programFolder) {
    const QString name = QDir(programFolder).filePath(QStringLiteral(".update"));
    return platform::HeldFileLock::acquire(QFile::encodeName(name).toStdString(),
                                           platform::LockWay::WriteExclusive);
}

bool WriteInstallJournal(const QString& stagingFolder, const TInstallJournal& journal) {
    QJsonArray moves;
    for (const TInstallJournal::Move& move : journal.moves)
        moves.append(QJsonArray{move.from, move.to});
    QJsonObject root{{QStringLiteral("version"), 1}, {QStringLiteral("moves"), moves}};
    if (!journal.settingsFile.isEmpty()) {
        root.insert(QStringLiteral("settings"), journal.settingsFile);
        root.insert(QStringLiteral("settingsCopy"), journal.settingsCopy);
    }
    return SaveFileContent(stagingFolder + u'/' + JournalName,
                           QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString());
}

bool MarkInstallCommitted(const QString& stagingFolder) {
    return SaveFileContent(stagingFolder + u'/' + CommittedName, "1");
}

bool RollBackInstallJournal(const QString& programFolder, const TInstallJournal& journal) {
    const QDir folder(programFolder);
    bool ok = true;
    if (!journal.settingsFile.isEmpty()) {
        QFile copy(folder.filePath(journal.settingsCopy));
        if (copy.exists()) {
            if (!copy.open(QIODevice::ReadOnly) ||
                !SaveFileContent(folder.filePath(journal.settingsFile),
                                 copy.readAll().toStdString())) {
                qCWarning(lcJournal, "cannot restore %s", qUtf8Printable(journal.settingsFile));
                ok = false;
            }
        }
    }
    for (auto move = journal.moves.rbegin(); move != journal.moves.rend(); ++move) {
        const QString from = folder.filePath(move->from);
        const QString to = folder.filePath(move->to);
        if (PathPresent(from) || !PathPresent(to))
            continue;
        if (!NoLinkOnTheWay(programFolder, move->from) ||
            !NoLinkOnTheWay(programFolder, move->to) ||
            !QDir().mkpath(QFileInfo(from).absolutePath()) || !RenameNoReplace(to, from)) {
            qCWarning(lcJournal, "cannot move %s back", qUtf8Printable(move->from));
            ok = false;
        }
    }
    return ok;
}

void RecoverInstallationsLocked(const QString& programFolder) {
    for (const QString& name : stagingFolders(programFolder)) {
        const QString staging = QDir(programFolder).filePath(name);
        if (QFileInfo::exists(staging + u'/' + JournalName)) {
            const std::optional<TInstallJournal> journal = readJournal(staging);
            if (!journal) {
                qCWarning(lcJournal, "the journal in %s cannot be read; left as it is",
                          qUtf8Printable(name));
                continue;
            }
            if (QFileInfo::exists(staging + u'/' + CommittedName)) {
                qCInfo(lcJournal, "finishing the installation of %s", qUtf8Printable(name));
            } else {
                qCWarning(lcJournal, "rolling back the interrupted installation of %s",
                          qUtf8Printable(name));
                if (!RollBackInstallJournal(programFolder, *journal))
                    continue;
            }
        }
        if (!QDir(staging).removeRecursively())
            qCWarning(lcJournal, "cannot remove %s", qUtf8Printable(name));
    }
}

bool RecoverInterruptedInstallations(const QString& programFolder) {
    const std::unique_ptr<platform::HeldFileLock> lock = TakeInstallLock(programFolder);
    if (!lock)
        return false;
    RecoverInstallationsLocked(programFolder);
    return true;
}
