#include "FisZip.h"

#include "FileSystem.h"
#include "FolderWriters.h"
#include "InstallJournal.h"
#include "InstallLock.h"
#include "MyIniFis.h"
#include "QtText.h"
#include "SecondName.h"
#include "UpdateArchive.h"
#include "UpdatePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// An earlier installation in the folder was neither finished nor undone;
// its staging folder stays.
class UnresolvedFailure : public InstallFailure {
public:
    explicit UnresolvedFailure(const QString& stagingFolder)
        : InstallFailure(QStringLiteral("an earlier installation was neither finished nor undone; "
                                        "its files and ") +
                         QString::fromLatin1(UnresolvedLogName) + QStringLiteral(" are in ") +
                         stagingFolder),
          stagingFolder(stagingFolder) {}
    QString stagingFolder;
};

// Refused before anything changed, for the reason and folder given.
class RefusalFailure : public InstallFailure {
public:
    RefusalFailure(TInstallRefusal refusal, const QString& folder, const QString& text)
        : InstallFailure(text), refusal(refusal), folder(folder) {}
    TInstallRefusal refusal;
    QString folder;
};

bool hasExt(const QString& path, const QString& ext) {
    return !ext.isEmpty() && path.endsWith(ext, Qt::CaseInsensitive);
}

// The mode of the file a new one replaces, else an ordinary file's.
mode_t modeOfReplaced(const QString& target) {
    struct stat status {};
    if (::lstat(QFile::encodeName(target).constData(), &status) == 0 && S_ISREG(status.st_mode))
        return status.st_mode & 07777;
    return 0644;
}

struct PlannedFile {
    TArchiveEntry entry;
    QString target;
    bool program = false;
};

std::vector<PlannedFile> planEntries(const TInstallRequest& request, const QString& folder,
                                     const std::vector<TArchiveEntry>& entries) {
    std::vector<PlannedFile> planned;
    bool programSeen = false;
    for (const TArchiveEntry& entry : entries) {
        if (!NoLinkOnTheWay(folder, entry.path))
            throw InstallFailure(QStringLiteral("a link on the way to ") + entry.path);
        if (IsInstallationsOwnPath(entry.path))
            throw InstallFailure(QStringLiteral("the archive reaches the installation's files: ") +
                                 entry.path);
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
        planned.push_back({entry, target, program});
    }
    return planned;
}

// What the delete list may never reach: the program, its settings and LISP
// files, the settings file the change names and every file being installed
// (letter case ignored, as the list's patterns match).
QSet<QString> keptFiles(const TInstallRequest& request, const std::vector<PlannedFile>& planned) {
    QSet<QString> kept;
    if (!request.exeName.isEmpty()) {
        const QString base = QFileInfo(request.exeName).completeBaseName();
        for (const QString& name :
             {request.exeName, base + QStringLiteral(".ini"), base + QStringLiteral(".lsp")})
            kept.insert(name.toLower());
    }
    if (const std::optional<QString> settings = NormaliseUpdatePath(request.change.file, false))
        kept.insert(settings->toLower());
    for (const PlannedFile& file : planned)
        kept.insert(file.entry.path.toLower());
    return kept;
}

QStringList filesToDelete(const QStringList& lines, const QString& folder,
                          const QSet<QString>& kept) {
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
            if (kept.contains(relative.toLower()) || IsInstallationsOwnPath(relative))
                throw InstallFailure(
                    QStringLiteral("the delete list reaches a file the program needs: ") + trimmed +
                    QStringLiteral(" (") + relative + u')');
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

// The settings file the change applies to, relative; empty when none applies.
QString settingsToChange(const TInstallRequest& request, const QString& folder) {
    const TSettingsChange& change = request.change;
    if (change.file.isEmpty())
        return {};
    const std::optional<QString> path = NormaliseUpdatePath(change.file, false);
    if (!path || path->endsWith(u'/') || !NoLinkOnTheWay(folder, *path))
        throw InstallFailure(QStringLiteral("the settings file lies outside the program folder: ") +
                             change.file);
    if (!QFileInfo(folder + u'/' + *path).isFile() || change.section.isEmpty())
        return {};
    return *path;
}

void applySettingsChange(const TInstallRequest& request, const QString& folder,
                         const TInstallJournal& journal) {
    const QString file = folder + u'/' + journal.settingsFile;
    if (InstallFileStep("settings") != 0)
        throw InstallFailure(QStringLiteral("cannot change ") + journal.settingsFile);
    // Quiet: the installation says what failed, and fails with it. A file
    // the user may not write fails before its content is taken, so that
    // nothing of it is kept for the run.
    if (!MayWriteIniFile(file))
        throw InstallFailure(QStringLiteral("cannot open ") + journal.settingsFile +
                             QStringLiteral(" (is it read-only or in use?)"));
    TIniFis settings(file, false, true);
    if (settings.IsFallback())
        throw InstallFailure(QStringLiteral("cannot open ") + journal.settingsFile +
                             QStringLiteral(" (is it read-only or in use?)"));
    const TSettingsChange& change = request.change;
    if (!change.ident.isEmpty()) {
        settings.WriteString(change.section, change.ident, change.newValue);
    } else {
        QStringList sections;
        settings.ListSections(change.section, &sections);
        for (const QString& section : sections)
            settings.EraseSection(section);
    }
    if (!settings.Save())
        throw InstallFailure(QStringLiteral("cannot write ") + journal.settingsFile +
                             QStringLiteral(" (is the disk full?)"));
    // The new file's name reaches the disk before the commit mark can: else
    // a power cut could keep the mark without the change.
    if (InstallFileStep("fsync") != 0 ||
        !platform::syncFolder(platform::toPath(QFileInfo(file).absolutePath())))
        throw InstallFailure(QStringLiteral("cannot force ") + journal.settingsFile +
                             QStringLiteral(" to the disk"));
}

// The renames that install the staged files, in order, decided from the
// folder as it is now. Every path relative to the folder. Each file replaced
// gets its second name in the staging folder here, before the journal.
struct MovePlan {
    TInstallJournal journal;
    std::size_t firstDeletion = 0;
    bool bakCreated = false;
    QString foundFile;
};

MovePlan planMoves(const TInstallRequest& request, const QString& folder, const QString& staging,
                   const std::vector<PlannedFile>& planned, const QStringList& deletions) {
    using Way = TInstallJournal::Move::Way;
    MovePlan plan;
    auto& moves = plan.journal.moves;
    const QString fresh = staging + QStringLiteral("/new/");
    const QString backup = staging + QStringLiteral("/old/");
    QSet<QString> gone;
    // Each step records the files it moves and replaces, by which a rollback
    // tells whether it was made and what took a name since.
    const auto fileAt = [&folder](const QString& relative) {
        return platform::fileIdOf(platform::toPath(folder + u'/' + relative));
    };
    const auto rename = [&](const QString& from, const QString& to) {
        const platform::FileId file = fileAt(from);
        if (!file.present())
            throw InstallFailure(QStringLiteral("cannot move ") + from +
                                 QStringLiteral(": it is gone"));
        moves.push_back({from, to, Way::Rename, {}, file});
    };
    const bool clears = std::any_of(planned.begin(), planned.end(), [&](const PlannedFile& f) {
        return hasExt(f.entry.path, request.clearExt);
    });
    if (clears)
        for (const QString& name :
             QDir(folder).entryList({u'*' + request.clearExt}, QDir::Files | QDir::Hidden)) {
            rename(name, backup + QStringLiteral("cleared/") + name);
            gone.insert(name);
        }
    for (const PlannedFile& file : planned) {
        const QString& path = file.entry.path;
        const QString staged = fresh + path;
        if (!PathPresent(file.target) || gone.contains(path)) {
            rename(staged, path);
        } else {
            const QString second = backup + QStringLiteral("replaced/") + path;
            if (!QDir().mkpath(QFileInfo(folder + u'/' + second).absolutePath()))
                throw InstallFailure(QStringLiteral("cannot keep a copy of ") + path);
            if (const QString failure = KeepSecondName(file.target, folder + u'/' + second);
                !failure.isEmpty())
                throw InstallFailure(failure);
            QString kept = second;
            if (file.program) {
                // The running program is never overwritten: it is kept under
                // its ".bak" name until the restart removes it.
                kept = ProgramBackupName(path);
                // Only a file of that name is an earlier backup: anything
                // else (a folder of the user's files) is never moved away.
                if (PathPresent(folder + u'/' + kept) && !RegularFilePresent(folder + u'/' + kept))
                    throw InstallFailure(
                        QStringLiteral("something other than a backup stands at ") + kept);
                if (PathPresent(folder + u'/' + kept) && !gone.contains(kept)) {
                    rename(kept, backup + QStringLiteral("bak/") + path);
                    gone.insert(kept);
                }
                rename(second, kept);
                plan.bakCreated = true;
            }
            // The new file is renamed over the one replaced, which keeps its
            // second name: the name names the old file or the new one at every
            // instant.
            moves.push_back(
                {staged, path, Way::Replace, kept, fileAt(staged), fileAt(path), fileAt(second)});
        }
        if (plan.foundFile.isEmpty() && hasExt(path, request.findExt))
            plan.foundFile = folder + u'/' + path;
    }
    plan.firstDeletion = moves.size();
    for (const QString& relative : deletions)
        if (!gone.contains(relative))
            rename(relative, backup + QStringLiteral("deleted/") + relative);
    if (const QString settings = settingsToChange(request, folder); !settings.isEmpty()) {
        plan.journal.settingsFile = settings;
        plan.journal.settingsCopy = backup + QStringLiteral("settings.copy");
        // The copy is a second name of the file as the change will find it
        // (the new one where the patch replaces it), or a whole copy where
        // links are refused: the change is written to a new file, and a
        // rollback renames the copy back, which needs no room on the disk.
        // The journal records it, so that the rollback knows it as its own
        // file wherever it stands.
        const bool replaced =
            std::any_of(planned.begin(), planned.end(), [&](const PlannedFile& f) {
                return f.entry.path == settings && !gone.contains(settings);
            });
        const QString source = replaced ? fresh + settings : settings;
        const QString copy = folder + u'/' + plan.journal.settingsCopy;
        if (!QDir().mkpath(QFileInfo(copy).absolutePath()))
            throw InstallFailure(QStringLiteral("cannot back up ") + settings);
        if (const QString failure = KeepSecondName(folder + u'/' + source, copy);
            !failure.isEmpty())
            throw InstallFailure(failure);
        plan.journal.settingsCopyFile = fileAt(plan.journal.settingsCopy);
    }
    return plan;
}

void removeStaging(int folder, const QString& stagingName) {
    if (!RemoveStagingFolder(folder, stagingName))
        qCWarning(lcInstall, "cannot remove %s; the next start removes it",
                  qUtf8Printable(stagingName));
}

void makeMove(const QString& folder, const TInstallJournal::Move& move) {
    using Way = TInstallJournal::Move::Way;
    const QString from = folder + u'/' + move.from;
    const QString to = folder + u'/' + move.to;
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        throw InstallFailure(QStringLiteral("cannot move ") + move.from);
    switch (move.way) {
    case Way::Rename:
        if (InstallFileStep("rename") != 0 ||
            !platform::renameNoReplace(platform::toPath(from), platform::toPath(to)))
            throw InstallFailure(QStringLiteral("cannot move ") + move.from);
        return;
    case Way::Replace:
        if (InstallFileStep("replace") != 0 ||
            !platform::renameOver(platform::toPath(from), platform::toPath(to)))
            throw InstallFailure(QStringLiteral("cannot replace ") + move.to);
        return;
    case Way::Link: // second names are made while planning, never as a step
        break;
    }
    throw InstallFailure(QStringLiteral("cannot move ") + move.from);
}

// Forces the renames to the disk before the commit mark is written.
void syncMovedFolders(const QString& folder, const std::vector<TInstallJournal::Move>& moves) {
    QSet<QString> folders{folder};
    for (const TInstallJournal::Move& move : moves) {
        folders.insert(QFileInfo(folder + u'/' + move.from).absolutePath());
        folders.insert(QFileInfo(folder + u'/' + move.to).absolutePath());
    }
    for (const QString& changed : folders)
        if (!platform::syncFolder(platform::toPath(changed)))
            throw InstallFailure(QStringLiteral("cannot force the changes to the disk"));
}

// The program installed must start: a regular file its owner may run.
void checkProgramRuns(const std::vector<PlannedFile>& planned) {
    for (const PlannedFile& file : planned) {
        if (!file.program)
            continue;
        struct stat status {};
        if (::stat(QFile::encodeName(file.target).constData(), &status) != 0 ||
            !S_ISREG(status.st_mode) || (status.st_mode & S_IXUSR) == 0)
            throw InstallFailure(QStringLiteral("the new program would not be executable: ") +
                                 file.entry.path);
    }
}

// Every file installed would be open to what others put there meanwhile:
// refused when others may write the program folder, or rename it or a
// folder above it.
void refuseFolderOthersMayChange(const QString& folder) {
    const int fd = folder.isEmpty() ? -1
                                    : ::open(QFile::encodeName(folder).constData(),
                                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw InstallFailure(QStringLiteral("the program folder does not exist"));
    const std::optional<std::filesystem::path> open = platform::folderOpenToOthersOnTheWay(fd);
    ::close(fd);
    if (!open)
        return;
    const QString where = QString::fromStdString(open->string());
    throw RefusalFailure(TInstallRefusal::FolderOpenToOthers, where,
                         where == folder
                             ? QStringLiteral("other users may write the program folder ") + folder
                             : QStringLiteral("other users may rename entries of ") + where +
                                   QStringLiteral(", which holds the program folder ") + folder);
}

// The lock's refusal as the installation's.
RefusalFailure lockRefusal(TInstallLock::Refusal refusal, int error, const QString& folder) {
    const QString text = InstallLockRefusalText(refusal, error);
    switch (refusal) {
    case TInstallLock::Refusal::Held:
        return RefusalFailure(TInstallRefusal::LockHeld, folder, text);
    case TInstallLock::Refusal::OpenToOthers:
        return RefusalFailure(TInstallRefusal::FolderOpenToOthers, folder, text);
    case TInstallLock::Refusal::None:
    case TInstallLock::Refusal::NoFolder:
    case TInstallLock::Refusal::Failed:
        break;
    }
    return RefusalFailure(TInstallRefusal::LockFailed, folder, text);
}

TInstallResult install(const TInstallRequest& request) {
    const QString folder = QDir(request.destFolder).canonicalPath();
    refuseFolderOthersMayChange(folder);
    // A folder the user cannot change is left as it is: nothing is tried.
    if (!platform::callerMayWriteFolder(platform::toPath(folder)))
        throw RefusalFailure(TInstallRefusal::FolderNotWritable, folder,
                             QStringLiteral("you may not write the program folder ") + folder +
                                 QStringLiteral(" (it belongs to another user or is read-only)"));
    TInstallLock::Refusal refusal = TInstallLock::Refusal::None;
    int lockError = 0;
    const std::unique_ptr<TInstallLock> lock = TInstallLock::Take(folder, &refusal, &lockError);
    if (!lock)
        throw lockRefusal(refusal, lockError, folder);
    if (QStringList unresolved; !RecoverInstallationsLocked(folder, &unresolved))
        throw UnresolvedFailure(unresolved.value(0));
    TUpdateArchive archive(request.zipFileName);
    const TArchiveFault fault = archive.Check();
    if (fault != TArchiveFault::None)
        throw InstallFailure(ArchiveFaultText(fault) +
                             (archive.FaultEntry().isEmpty()
                                  ? QString()
                                  : QStringLiteral(": ") + archive.FaultEntry()));
    const std::vector<PlannedFile> planned = planEntries(request, folder, archive.Entries());
    const QStringList deletions =
        filesToDelete(request.deleteFiles, folder, keptFiles(request, planned));
    settingsToChange(request, folder);

    // The staging folder is made, proved and removed through the folder as
    // it is opened here, whatever is renamed in its place or its parent's.
    const platform::Descriptor program(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const QString stagingName = program.valid() ? MakeStagingFolder(program.get()) : QString();
    if (stagingName.isEmpty())
        throw InstallFailure(QStringLiteral("cannot create the staging folder (") +
                             QString::fromLocal8Bit(std::strerror(errno)) + u')');
    const QString staging = folder + u'/' + stagingName;
    MovePlan plan;
    try {
        step(request, "extract");
        for (const PlannedFile& file : planned) {
            const QString staged = staging + QStringLiteral("/new/") + file.entry.path;
            if (InstallFileStep("extract") != 0 ||
                !QDir().mkpath(QFileInfo(staged).absolutePath()) ||
                !archive.Extract(file.entry, staged, modeOfReplaced(file.target)))
                throw InstallFailure(QStringLiteral("cannot write ") + file.entry.path +
                                     QStringLiteral(" (is the disk full?)"));
        }
        plan = planMoves(request, folder, stagingName, planned, deletions);
        if (!WriteInstallJournal(staging, plan.journal))
            throw InstallFailure(QStringLiteral("cannot write the installation's journal"));
    } catch (...) {
        removeStaging(program.get(), stagingName);
        throw;
    }

    const auto& moves = plan.journal.moves;
    bool deleting = false;
    // The failure, with the names the rollback had to set aside.
    const auto rolledBack = [&](const QString& failure) {
        TRollBackReport report;
        QStringList left;
        if (RollBackInstallJournal(program.get(), plan.journal, &report))
            RemoveRolledBackStaging(program.get(), stagingName, plan.journal, &left);
        else
            NoteUnresolvedInstallation(program.get(), stagingName, report.failures);
        QString text = failure;
        if (!report.setAside.isEmpty())
            text += QStringLiteral("; files that took names meanwhile were set aside: ") +
                    report.setAside.join(QStringLiteral(", "));
        if (!left.isEmpty())
            text += QStringLiteral("; files of the folder that were not put back stay in ") +
                    staging + QStringLiteral(": ") + left.join(QStringLiteral(", "));
        return text;
    };
    try {
        step(request, "replace");
        for (std::size_t index = 0; index < moves.size(); ++index) {
            if (index == plan.firstDeletion) {
                deleting = true;
                step(request, "delete");
            }
            step(request, "move");
            makeMove(folder, moves[index]);
        }
        deleting = false;
        syncMovedFolders(folder, moves);
        checkProgramRuns(planned);
        if (!plan.journal.settingsFile.isEmpty()) {
            step(request, "settings");
            applySettingsChange(request, folder, plan.journal);
        }
        step(request, "commit");
        if (!MarkInstallCommitted(staging))
            throw InstallFailure(QStringLiteral("cannot write the installation's journal"));
    } catch (const std::exception& error) {
        const QString failure = rolledBack(QString::fromStdString(error.what()));
        if (deleting)
            throw DeleteFailure(failure.toStdString());
        throw InstallFailure(failure);
    } catch (...) {
        rolledBack(QString());
        throw;
    }
    step(request, "committed");
    removeStaging(program.get(), stagingName);
    TInstallResult result;
    result.ok = true;
    result.bakCreated = plan.bakCreated;
    result.foundFile = plan.foundFile;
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
        if (const auto* unresolved = dynamic_cast<const UnresolvedFailure*>(&error)) {
            result.earlierUnresolved = true;
            result.unresolvedFolder = unresolved->stagingFolder;
        }
        if (const auto* refused = dynamic_cast<const RefusalFailure*>(&error)) {
            result.refusal = refused->refusal;
            result.refusalFolder = refused->folder;
        }
        qCWarning(lcInstall, "installation refused or rolled back: %s", error.what());
        return result;
    }
}
