#include "FisZip.h"

#include "MyIniFis.h"
#include "UpdateArchive.h"
#include "UpdatePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <cstdio>

namespace {

Q_LOGGING_CATEGORY(lcInstall, "sorvan.update.install")

class InstallFailure : public std::runtime_error {
public:
    explicit InstallFailure(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// A file of the delete list could not be removed.
class DeleteFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The moves made so far, undone in reverse order.
class MoveJournal {
public:
    void move(const QString& from, const QString& to) {
        const QString parent = QFileInfo(to).absolutePath();
        if (!QDir().mkpath(parent))
            throw InstallFailure(QStringLiteral("cannot create the folder ") + parent);
        if (!RenameNoReplace(from, to))
            throw InstallFailure(QStringLiteral("cannot move ") + from);
        moves_.push_back({from, to});
    }
    void keepSettingsCopy(const QString& file, const QString& copy) {
        if (!QDir().mkpath(QFileInfo(copy).absolutePath()) || !QFile::copy(file, copy))
            throw InstallFailure(QStringLiteral("cannot back up ") + file);
        settingsFile_ = file;
        settingsCopy_ = copy;
    }
    void rollBack() {
        if (!settingsFile_.isEmpty()) {
            QFile::remove(settingsFile_);
            if (!QFile::copy(settingsCopy_, settingsFile_))
                qCWarning(lcInstall, "cannot restore %s", qUtf8Printable(settingsFile_));
        }
        for (auto move = moves_.rbegin(); move != moves_.rend(); ++move)
            if (::rename(QFile::encodeName(move->to).constData(),
                         QFile::encodeName(move->from).constData()) != 0)
                qCWarning(lcInstall, "cannot move %s back", qUtf8Printable(move->from));
        moves_.clear();
    }

private:
    struct Move {
        QString from;
        QString to;
    };
    std::vector<Move> moves_;
    QString settingsFile_;
    QString settingsCopy_;
};

bool hasExt(const QString& path, const QString& ext) {
    return !ext.isEmpty() && path.endsWith(ext, Qt::CaseInsensitive);
}

QString bakName(const QString& target) {
    const QFileInfo info(target);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? target : target.left(target.size() - suffix.size() - 1);
    return base + QStringLiteral(".bak");
}

struct PlannedFile {
    TArchiveEntry entry;
    QString target;
    bool keepsBak = false;
};

std::vector<PlannedFile> planEntries(const TInstallRequest& request, const QString& folder,
                                     const std::vector<TArchiveEntry>& entries) {
    std::vector<PlannedFile> planned;
    bool programSeen = false;
    for (const TArchiveEntry& entry : entries) {
        if (!NoLinkOnTheWay(folder, entry.path))
            throw InstallFailure(QStringLiteral("a link on the way to ") + entry.path);
        const QString target = folder + u'/' + entry.path;
        const QFileInfo info(target);
        if (info.isDir())
            throw InstallFailure(QStringLiteral("a folder stands where a file goes: ") +
                                 entry.path);
        if (request.onlyExisting && !info.exists() && !hasExt(entry.path, request.newExt))
            continue;
        const bool program = !programSeen && !request.exeName.isEmpty() &&
                             info.fileName().compare(request.exeName, Qt::CaseInsensitive) == 0;
        programSeen = programSeen || program;
        planned.push_back({entry, target, program || hasExt(entry.path, QStringLiteral(".dll"))});
    }
    return planned;
}

QStringList filesToDelete(const QStringList& lines, const QString& folder) {
    QStringList files;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const std::optional<QString> path = NormaliseUpdatePath(trimmed, true);
        if (!path || path->endsWith(u'/') || !NoLinkOnTheWay(folder, *path))
            throw InstallFailure(
                QStringLiteral("a file to delete lies outside the program folder: ") + trimmed);
        const qsizetype slash = path->lastIndexOf(u'/');
        const QString subfolder = slash < 0 ? QString() : path->left(slash);
        const QString name = path->mid(slash + 1);
        const QDir dir(subfolder.isEmpty() ? folder : folder + u'/' + subfolder);
        const QStringList matches =
            name.contains(u'*')
                ? dir.entryList({name}, QDir::Files | QDir::Hidden | QDir::System)
                : (QFileInfo(dir.filePath(name)).isFile() ? QStringList{name} : QStringList());
        for (const QString& match : matches) {
            const QString relative = subfolder.isEmpty() ? match : subfolder + u'/' + match;
            if (!files.contains(relative))
                files.append(relative);
        }
    }
    return files;
}

void step(const TInstallRequest& request, const char* name) {
    if (request.onStep)
        request.onStep(name);
}

void applySettingsChange(const TInstallRequest& request, const QString& folder,
                         const QString& backupFolder, MoveJournal& journal) {
    const TSettingsChange& change = request.change;
    if (change.file.isEmpty())
        return;
    const std::optional<QString> path = NormaliseUpdatePath(change.file, false);
    if (!path || path->endsWith(u'/') || !NoLinkOnTheWay(folder, *path))
        throw InstallFailure(QStringLiteral("the settings file lies outside the program folder: ") +
                             change.file);
    const QString file = folder + u'/' + *path;
    if (!QFileInfo(file).isFile() || change.section.isEmpty())
        return;
    step(request, "settings");
    journal.keepSettingsCopy(file, backupFolder + QStringLiteral("/settings.copy"));
    if (!change.ident.isEmpty()) {
        WriteIniValue(file, change.section, change.ident, change.newValue);
        return;
    }
    QStringList sections;
    ListIniSections(file, change.section, &sections);
    for (const QString& section : sections)
        EraseIniSection(file, section);
}

TInstallResult install(const TInstallRequest& request) {
    TInstallResult result;
    const QString folder = QDir(request.destFolder).canonicalPath();
    if (folder.isEmpty())
        throw InstallFailure(QStringLiteral("the program folder does not exist"));
    TUpdateArchive archive(request.zipFileName);
    const TArchiveFault fault = archive.Check();
    if (fault != TArchiveFault::None)
        throw InstallFailure(ArchiveFaultText(fault) +
                             (archive.FaultEntry().isEmpty()
                                  ? QString()
                                  : QStringLiteral(": ") + archive.FaultEntry()));
    const std::vector<PlannedFile> planned = planEntries(request, folder, archive.Entries());
    const QStringList deletions = filesToDelete(request.deleteFiles, folder);

    QTemporaryDir staging(folder + QStringLiteral("/.update-XXXXXX"));
    if (!staging.isValid())
        throw InstallFailure(QStringLiteral("cannot create the staging folder"));
    const QString fresh = staging.filePath(QStringLiteral("new"));
    const QString backup = staging.filePath(QStringLiteral("old"));
    step(request, "extract");
    for (const PlannedFile& file : planned) {
        const QString staged = fresh + u'/' + file.entry.path;
        if (!QDir().mkpath(QFileInfo(staged).absolutePath()) ||
            !archive.Extract(file.entry, staged))
            throw InstallFailure(QStringLiteral("cannot write ") + file.entry.path +
                                 QStringLiteral(" (is the disk full?)"));
    }

    MoveJournal journal;
    try {
        step(request, "replace");
        const bool clears = std::any_of(planned.begin(), planned.end(), [&](const PlannedFile& f) {
            return hasExt(f.entry.path, request.clearExt);
        });
        if (clears)
            for (const QString& name :
                 QDir(folder).entryList({u'*' + request.clearExt}, QDir::Files | QDir::Hidden))
                journal.move(folder + u'/' + name, backup + QStringLiteral("/cleared/") + name);
        for (const PlannedFile& file : planned) {
            if (QFileInfo::exists(file.target) || QFileInfo(file.target).isSymLink()) {
                if (file.keepsBak) {
                    const QString bak = bakName(file.target);
                    if (QFileInfo::exists(bak))
                        journal.move(bak, backup + QStringLiteral("/bak/") + file.entry.path);
                    journal.move(file.target, bak);
                    result.bakCreated = true;
                } else {
                    journal.move(file.target,
                                 backup + QStringLiteral("/replaced/") + file.entry.path);
                }
            }
            journal.move(fresh + u'/' + file.entry.path, file.target);
            if (result.foundFile.isEmpty() && hasExt(file.entry.path, request.findExt))
                result.foundFile = file.target;
        }
        try {
            step(request, "delete");
            for (const QString& relative : deletions)
                journal.move(folder + u'/' + relative,
                             backup + QStringLiteral("/deleted/") + relative);
        } catch (const std::exception& error) {
            throw DeleteFailure(error.what());
        }
        applySettingsChange(request, folder, backup, journal);
    } catch (...) {
        journal.rollBack();
        throw;
    }
    result.ok = true;
    return result;
}

} // namespace

TInstallResult InstallUpdate(const TInstallRequest& request) {
    try {
        return install(request);
    } catch (const std::exception& error) {
        TInstallResult result;
        result.failure = QString::fromStdString(error.what());
        result.deleteFailed = dynamic_cast<const DeleteFailure*>(&error) != nullptr;
        qCWarning(lcInstall, "installation refused or rolled back: %s", error.what());
        return result;
    }
}
