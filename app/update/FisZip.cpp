#include "FisZip.h"

#include "FileSystem.h"
#include "FolderWriters.h"
#include "InstallJournal.h"
#include "InstallLock.h"
#include "MyIniFis.h"
#include "MyIniFisChange.h"
#include "NameExchange.h"
#include "QtText.h"
#include "RegularFile.h"
#include "SecondName.h"
#include "UpdateArchive.h"
#include "UpdatePaths.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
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

// Another program changed the folder's files the installation moves while
// it ran (another installer, or a writer of the folder's files).
class ChangedMeanwhileFailure : public InstallFailure {
public:
    using InstallFailure::InstallFailure;
};

// The installation failed, and its rollback stopped part way: its staging
// folder's UnresolvedLogName names each step made and not made.
class PartlyUndoneFailure : public InstallFailure {
public:
    PartlyUndoneFailure(const QString& text, const QString& stagingFolder)
        : InstallFailure(text), stagingFolder(stagingFolder) {}
    QString stagingFolder;
};

// A link stands where the installation reaches a name: someone put it there,
// as nothing of the installation makes links.
class LinkFailure : public InstallFailure {
public:
    explicit LinkFailure(const QString& relative)
        : InstallFailure(QStringLiteral("a link was put on the way to ") + relative +
                         QStringLiteral(" by another program; nothing is done through it")) {}
};

bool hasExt(const QString& path, const QString& ext) {
    return !ext.isEmpty() && path.endsWith(ext, Qt::CaseInsensitive);
}

QString systemCause(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The entry of the path relative to the program folder (or the staging
// folder), reached without following a link (InstallEntryAt); a link on the
// way fails, and a folder on the way that others may change refuses the
// installation: a name there could be taken by their file meanwhile.
TInstallEntry reachedEntry(const TInstallFolders& folders, const QString& relative,
                           std::optional<mode_t> makeMissing = std::nullopt) {
    TInstallEntry entry = InstallEntryAt(folders, relative, makeMissing);
    if (!entry.othersFolder.isEmpty())
        throw RefusalFailure(TInstallRefusal::SubfolderOpenToOthers, entry.othersFolder,
                             QStringLiteral("other users may write the folder ") +
                                 entry.othersFolder +
                                 QStringLiteral(" inside the program folder, which the update "
                                                "writes into"));
    if (entry.linkOnTheWay || (entry.status() && S_ISLNK(entry.status()->st_mode) &&
                               !relative.startsWith(folders.stagingName + u'/')))
        throw LinkFailure(relative);
    return entry;
}

// The mode of the file a new one replaces, else an ordinary file's.
mode_t modeOfReplaced(const std::optional<struct stat>& replaced) {
    if (replaced && S_ISREG(replaced->st_mode))
        return replaced->st_mode & 07777;
    return 0644;
}

struct PlannedFile {
    TArchiveEntry entry;
    // What stands at its name now; none: nothing.
    std::optional<struct stat> replaced;
    bool program = false;
};

std::vector<PlannedFile> planEntries(const TInstallRequest& request, int program,
                                     const std::vector<TArchiveEntry>& entries) {
    std::vector<PlannedFile> planned;
    bool programSeen = false;
    for (const TArchiveEntry& entry : entries) {
        if (IsInstallationsOwnPath(entry.path))
            throw InstallFailure(QStringLiteral("the archive reaches the installation's files: ") +
                                 entry.path);
        const std::optional<struct stat> status =
            reachedEntry({program, {}, -1}, entry.path).status();
        if (status && S_ISDIR(status->st_mode))
            throw InstallFailure(QStringLiteral("a folder stands where a file goes: ") +
                                 entry.path);
        if (request.onlyExisting && !status && !hasExt(entry.path, request.newExt))
            continue;
        const QString fileName = entry.path.section(u'/', -1);
        const bool isProgram = !programSeen && !request.exeName.isEmpty() &&
                               fileName.compare(request.exeName, Qt::CaseInsensitive) == 0;
        programSeen = programSeen || isProgram;
        planned.push_back({entry, status, isProgram});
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

// The names of the regular files of the open folder that match the pattern,
// letter case ignored (a link is never taken).
QStringList matchingFiles(int folder, const QString& pattern) {
    const QRegularExpression match = QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive);
    QStringList names;
    for (const std::string& entry : platform::entryNames(folder)) {
        struct stat status {};
        const QString name = QFile::decodeName(entry.c_str());
        if (::fstatat(folder, entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && match.match(name).hasMatch())
            names.append(name);
    }
    names.sort();
    return names;
}

QStringList filesToDelete(const QStringList& lines, int program, const QSet<QString>& kept) {
    QStringList files;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const std::optional<QString> path = NormaliseUpdatePath(trimmed, true);
        if (!path || path->endsWith(u'/'))
            throw InstallFailure(
                QStringLiteral("a file to delete lies outside the program folder: ") + trimmed);
        const qsizetype slash = path->lastIndexOf(u'/');
        const QString subfolder = slash < 0 ? QString() : path->left(slash);
        const QString name = path->mid(slash + 1);
        const TInstallEntry entry = reachedEntry({program, {}, -1}, *path);
        if (!entry.parent.valid())
            continue;
        QStringList matches;
        if (name.contains(u'*')) {
            matches = matchingFiles(entry.parent.get(), name);
        } else if (const std::optional<struct stat> status = entry.status();
                   status && S_ISREG(status->st_mode)) {
            matches = {name};
        }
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
QString settingsToChange(const TInstallRequest& request, int program) {
    const TSettingsChange& change = request.change;
    if (change.file.isEmpty())
        return {};
    const std::optional<QString> path = NormaliseUpdatePath(change.file, false);
    if (!path || path->endsWith(u'/'))
        throw InstallFailure(QStringLiteral("the settings file lies outside the program folder: ") +
                             change.file);
    const std::optional<struct stat> status = reachedEntry({program, {}, -1}, *path).status();
    if (!status || !S_ISREG(status->st_mode) || change.section.isEmpty())
        return {};
    return *path;
}

// What an installation says of a settings change that was not made.
QString settingsFailureText(const QString& relative, const TIniFileChange& change,
                            TIniFileChange::Outcome outcome) {
    using Outcome = TIniFileChange::Outcome;
    const QString cause = u'(' + systemCause(change.Error()) + u')';
    switch (outcome) {
    case Outcome::Done:
        break;
    case Outcome::InUse:
        return relative + QStringLiteral(" is in use by another copy of the program; wait until "
                                         "it has saved its settings, or close it, and install "
                                         "again");
    case Outcome::LockRefused:
        return QStringLiteral("no lock can be had for ") + relative + QStringLiteral(": ") +
               QString::fromStdString(change.Entry()) +
               QStringLiteral(" stands at its lock file's name");
    case Outcome::NotOwner:
        return QStringLiteral("no lock can be had for ") + relative +
               QStringLiteral(": its lock file is made or replaced only by ") +
               QString::fromStdString(change.Entry());
    case Outcome::LockFailed:
        return QStringLiteral("no lock can be had for ") + relative + u' ' + cause;
    case Outcome::NotWritable:
        return QStringLiteral("you may not write ") + relative +
               QStringLiteral(" (it is read-only or another user's, or its folder takes no new "
                              "file)");
    case Outcome::NotRead:
        return QStringLiteral("cannot read ") + relative + u' ' + cause;
    case Outcome::ReadInPart:
        return relative + QStringLiteral(" was read only in part (some of its bytes are no text "
                                         "in its encoding): it is not written over");
    case Outcome::NotSaved:
    case Outcome::Stopped:
        return QStringLiteral("cannot write ") + relative + u' ' +
               (change.Error() == ENOSPC ? QStringLiteral("(the disk is full)") : cause);
    }
    return QStringLiteral("cannot change ") + relative;
}

// The renames that install the staged files, in order, decided from the
// folder as it is now. Every path relative to the folder. Each file replaced
// gets its second name in the staging folder here, before the journal.
struct MovePlan {
    TInstallJournal journal;
    // The file the settings copy was taken of, which the change must find
    // at the settings file's name under the settings lock.
    platform::FileId settingsSource;
    std::size_t firstDeletion = 0;
    bool bakCreated = false;
    QString foundFile;
};

// The settings file's name holds the file its copy was taken of: its inode
// and, where the copy is a whole copy (links refused), its bytes, as a file
// saved since may have got the inode number of the one it replaced.
bool holdsCopiedFile(const TInstallFolders& folders, const TInstallJournal& journal,
                     const platform::FileId& source) {
    const TInstallEntry file = reachedEntry(folders, journal.settingsFile);
    if (!source.present() || file.file() != source)
        return false;
    if (journal.settingsCopyFile == source)
        return true;
    const TInstallEntry copy = reachedEntry(folders, journal.settingsCopy);
    const std::optional<platform::RegularFile> a =
        platform::RegularFile::openAt(file.parent.get(), file.name);
    const std::optional<platform::RegularFile> b =
        copy.parent.valid() ? platform::RegularFile::openAt(copy.parent.get(), copy.name)
                            : std::nullopt;
    return a && b && platform::sameContent(a->descriptor(), b->descriptor());
}

// The change holds the settings file's lock from its load to its rename,
// and `held` keeps it until the installation is committed or rolled back,
// so that no other copy of the program saves between the change and its
// undo. The new file is written beside the name and noted in the staging
// folder before it is renamed over the name: a rollback puts the copy back
// only over that file, and a failure before the rename leaves nothing to
// restore. The file and its temporary are reached through the settings
// file's folder as it is open here.
void applySettingsChange(const TInstallRequest& request, const TStagingFolder& staging,
                         const TInstallFolders& folders, const MovePlan& plan,
                         std::unique_ptr<TIniFileChange>& held) {
    const TInstallJournal& journal = plan.journal;
    using Outcome = TIniFileChange::Outcome;
    const TInstallEntry entry = reachedEntry(folders, journal.settingsFile);
    if (InstallFileStep("settings") != 0 || !entry.parent.valid())
        throw InstallFailure(QStringLiteral("cannot change ") + journal.settingsFile +
                             QStringLiteral(" (") + systemCause(errno) + u')');
    held = std::make_unique<TIniFileChange>(
        QFile::decodeName(platform::pathInOpenFolder(entry.parent.get(), entry.name).c_str()));
    TIniFileChange& settings = *held;
    if (const Outcome opened = settings.Open(); opened != Outcome::Done)
        throw InstallFailure(settingsFailureText(journal.settingsFile, settings, opened));
    // The copy was taken before the moves, without the lock: a save of
    // another copy since would be lost to a rollback that puts the copy
    // back, so the change is made only over the file copied.
    if (!holdsCopiedFile(folders, journal, plan.settingsSource))
        throw ChangedMeanwhileFailure(journal.settingsFile +
                                      QStringLiteral(" was saved by another program while the "
                                                     "update was installed; install again"));
    const TSettingsChange& change = request.change;
    if (!change.ident.isEmpty()) {
        settings.WriteString(change.section, change.ident, change.newValue);
    } else {
        QStringList sections;
        ListIniSectionsMatching(settings, change.section, &sections);
        for (const QString& section : sections)
            settings.EraseSection(section);
    }
    QString notNoted;
    const QByteArray digest = SettingsContentDigest(settings.FileBytes());
    platform::FileId written;
    // Notes how far the change went; false, with the failure, where it
    // cannot.
    const auto note = [&](TSettingsChangeNote::Stage stage) {
        if (NoteSettingsChange(staging, {stage, written, digest}))
            return true;
        notNoted = QStringLiteral("cannot note the change of ") + journal.settingsFile +
                   QStringLiteral(" in the installation's journal (") + systemCause(errno) + u')';
        return false;
    };
    const Outcome saved = settings.Save([&](const platform::FileId& temporary) {
        written = temporary;
        return note(TSettingsChangeNote::Stage::Writing) && InstallFileStep("settings rename") == 0;
    });
    if (!notNoted.isEmpty())
        throw InstallFailure(notNoted);
    if (saved != Outcome::Done)
        throw InstallFailure(settingsFailureText(journal.settingsFile, settings, saved));
    // The new file's name reaches the disk before the commit mark can: else
    // a power cut could keep the mark without the change.
    if (InstallFileStep("fsync") != 0 || ::fsync(entry.parent.get()) != 0)
        throw InstallFailure(QStringLiteral("cannot force ") + journal.settingsFile +
                             QStringLiteral(" to the disk (") + systemCause(errno) + u')');
    // Only now is the file written known to have been named: a writing note
    // whose file is gone from the name tells a change that never reached it.
    if (!note(TSettingsChangeNote::Stage::Made))
        throw InstallFailure(notNoted);
}

MovePlan planMoves(const TInstallRequest& request, const QString& folderPath,
                   const TInstallFolders& folders, const std::vector<PlannedFile>& planned,
                   const QStringList& deletions) {
    using Way = TInstallJournal::Move::Way;
    MovePlan plan;
    auto& moves = plan.journal.moves;
    const QString& staging = folders.stagingName;
    const QString fresh = staging + QStringLiteral("/new/");
    const QString backup = staging + QStringLiteral("/old/");
    QSet<QString> gone;
    // Each step records the files it moves and replaces, by which a rollback
    // tells whether it was made and what took a name since.
    const auto fileAt = [&folders](const QString& relative) {
        return reachedEntry(folders, relative).file();
    };
    const auto present = [&folders](const QString& relative) {
        return reachedEntry(folders, relative).status();
    };
    const auto rename = [&](const QString& from, const QString& to) {
        const platform::FileId file = fileAt(from);
        if (!file.present())
            throw InstallFailure(QStringLiteral("cannot move ") + from +
                                 QStringLiteral(": it is gone"));
        moves.push_back({from, to, Way::Rename, {}, file});
    };
    // A second name in the staging folder of the file at `relative`.
    const auto keepSecondName = [&](const QString& relative, const QString& second) {
        if (const QString failure =
                KeepSecondName(reachedEntry(folders, relative),
                               reachedEntry(folders, second, StagingFolderMode), relative);
            !failure.isEmpty())
            throw InstallFailure(failure);
    };
    const bool clears = std::any_of(planned.begin(), planned.end(), [&](const PlannedFile& f) {
        return hasExt(f.entry.path, request.clearExt);
    });
    if (clears)
        for (const QString& name : matchingFiles(folders.program, u'*' + request.clearExt)) {
            rename(name, backup + QStringLiteral("cleared/") + name);
            gone.insert(name);
        }
    for (const PlannedFile& file : planned) {
        const QString& path = file.entry.path;
        const QString staged = fresh + path;
        if (!present(path) || gone.contains(path)) {
            rename(staged, path);
        } else {
            const QString second = backup + QStringLiteral("replaced/") + path;
            keepSecondName(path, second);
            QString kept = second;
            if (file.program) {
                // The running program is never overwritten: it is kept under
                // its ".bak" name until the restart removes it.
                kept = ProgramBackupName(path);
                // Only a file of that name is an earlier backup: anything
                // else (a folder of the user's files) is never moved away.
                const std::optional<struct stat> earlier = present(kept);
                if (earlier && !S_ISREG(earlier->st_mode))
                    throw InstallFailure(
                        QStringLiteral("something other than a backup stands at ") + kept);
                if (earlier && !gone.contains(kept)) {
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
            plan.foundFile = folderPath + u'/' + path;
    }
    plan.firstDeletion = moves.size();
    for (const QString& relative : deletions)
        if (!gone.contains(relative))
            rename(relative, backup + QStringLiteral("deleted/") + relative);
    if (const QString settings = settingsToChange(request, folders.program); !settings.isEmpty()) {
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
        plan.settingsSource = fileAt(source);
        keepSecondName(source, plan.journal.settingsCopy);
        plan.journal.settingsCopyFile = fileAt(plan.journal.settingsCopy);
    }
    return plan;
}

void removeStaging(int program, const TStagingFolder& staging) {
    if (!RemoveStagingFolder(program, staging))
        qCWarning(lcInstall, "cannot remove %s; the next start removes it",
                  qUtf8Printable(staging.name));
}

void makeMove(const TInstallFolders& folders, const TInstallJournal::Move& move) {
    using Way = TInstallJournal::Move::Way;
    const TInstallEntry from = reachedEntry(folders, move.from);
    const TInstallEntry to = reachedEntry(folders, move.to, MadeFolderMode(folders, move.to));
    if (!from.parent.valid() || !to.parent.valid())
        throw InstallFailure(QStringLiteral("cannot move ") + move.from + QStringLiteral(" (") +
                             systemCause(errno) + u')');
    switch (move.way) {
    case Way::Rename:
        if (InstallFileStep("move") != 0 ||
            ::renameat2(from.parent.get(), from.name.c_str(), to.parent.get(), to.name.c_str(),
                        RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST)
                throw ChangedMeanwhileFailure(move.to +
                                              QStringLiteral(" was taken by another program while "
                                                             "the update was installed"));
            throw InstallFailure(QStringLiteral("cannot move ") + move.from + QStringLiteral(" (") +
                                 systemCause(errno) + u')');
        }
        return;
    case Way::Replace:
        if (InstallFileStep("replace") != 0 ||
            ::renameat(from.parent.get(), from.name.c_str(), to.parent.get(), to.name.c_str()) != 0)
            throw InstallFailure(QStringLiteral("cannot replace ") + move.to +
                                 QStringLiteral(" (") + systemCause(errno) + u')');
        return;
    case Way::Link: // second names are made while planning, never as a step
        break;
    }
    throw InstallFailure(QStringLiteral("cannot move ") + move.from);
}

// Forces the renames to the disk before the commit mark is written.
void syncMovedFolders(const TInstallFolders& folders,
                      const std::vector<TInstallJournal::Move>& moves) {
    bool synced = ::fsync(folders.program) == 0;
    for (const TInstallJournal::Move& move : moves)
        for (const QString& relative : {move.from, move.to}) {
            const TInstallEntry entry = reachedEntry(folders, relative);
            synced = synced && entry.parent.valid() && ::fsync(entry.parent.get()) == 0;
        }
    if (!synced)
        throw InstallFailure(QStringLiteral("cannot force the changes to the disk (") +
                             systemCause(errno) + u')');
}

// Each name a step moved a file to holds that file now, reached through the
// folders as they are: a file or a folder on the way changed by another
// program meanwhile fails the installation, which is never reported as done
// over a folder it did not leave as it planned. The settings file, which
// the change writes anew, is not one of them.
void checkOwnMoves(const TInstallFolders& folders, const TInstallJournal& journal) {
    for (const TInstallJournal::Move& move : journal.moves) {
        if (move.to == journal.settingsFile)
            continue;
        if (reachedEntry(folders, move.to).file() != move.file)
            throw ChangedMeanwhileFailure(move.to + QStringLiteral(" was changed by another "
                                                                   "program while the update was "
                                                                   "installed"));
    }
}

// The program installed must start: a regular file its owner may run.
void checkProgramRuns(const TInstallFolders& folders, const std::vector<PlannedFile>& planned) {
    for (const PlannedFile& file : planned) {
        if (!file.program)
            continue;
        const std::optional<struct stat> status = reachedEntry(folders, file.entry.path).status();
        if (!status || !S_ISREG(status->st_mode) || (status->st_mode & S_IXUSR) == 0)
            throw InstallFailure(QStringLiteral("the new program would not be executable: ") +
                                 file.entry.path);
    }
}

// What the installation's own rollback that did not end left in the staging
// folder at `stagingPath`, for its failure; the reasons follow.
QString rollBackFailureText(const TRollBackReport& report, const QString& stagingPath) {
    using Outcome = TRollBackReport::Outcome;
    switch (report.outcome) {
    case Outcome::PartlyUndone:
        return QStringLiteral("; the rollback failed and was partly undone: what it moved stays "
                              "so, and its journal in ") +
               stagingPath + QStringLiteral(" (its ") + QString::fromLatin1(UnresolvedLogName) +
               QStringLiteral(" names each step made and not made)");
    case Outcome::NotOnDisk:
        return QStringLiteral("; the rollback was made but could not be forced to the disk, so "
                              "its journal stays in ") +
               stagingPath;
    case Outcome::Undone:
    case Outcome::LeftAsItWas:
        break;
    }
    return QStringLiteral("; the rollback was refused or undone and the update stays as it is "
                          "in ") +
           stagingPath;
}

TInstallResult install(const TInstallRequest& request) {
    // The program folder is opened here once: it is judged, locked and
    // changed through this descriptor alone, and named as the system names it.
    const platform::Descriptor program = OpenProgramFolder(request.destFolder);
    if (!program.valid())
        throw InstallFailure(ProgramFolderNotOpenedText(request.destFolder, errno));
    const QString folder = NameOfProgramFolder(program.get(), request.destFolder);
    // Every file installed would be open to what others put there
    // meanwhile; a folder the user cannot change is left as it is.
    if (const TFolderRefusal refusal = ProgramFolderRefusal(program.get(), folder);
        refusal.kind != TInstallRefusal::None)
        throw RefusalFailure(refusal.kind, refusal.folder, refusal.text);
    TInstallRefusal refusal = TInstallRefusal::None;
    int lockError = 0;
    QString lockEntry;
    const std::unique_ptr<TInstallLock> lock =
        TInstallLock::Take(program.get(), &refusal, &lockError, &lockEntry);
    if (!lock)
        throw RefusalFailure(refusal == TInstallRefusal::None ? TInstallRefusal::Failed : refusal,
                             folder, InstallLockRefusalText(refusal, lockError, lockEntry));
    if (QStringList unresolved; !RecoverInstallationsLocked(program.get(), folder, &unresolved))
        throw UnresolvedFailure(unresolved.value(0));
    TUpdateArchive archive(request.zipFileName);
    const TArchiveFault fault = archive.Check();
    if (fault != TArchiveFault::None)
        throw InstallFailure(ArchiveFaultText(fault) +
                             (archive.FaultEntry().isEmpty()
                                  ? QString()
                                  : QStringLiteral(": ") + archive.FaultEntry()));
    const std::vector<PlannedFile> planned = planEntries(request, program.get(), archive.Entries());
    const QStringList deletions =
        filesToDelete(request.deleteFiles, program.get(), keptFiles(request, planned));
    settingsToChange(request, program.get());

    // The staging folder is made, proved, used and removed through its
    // descriptor, whatever is renamed in its place.
    const std::optional<TStagingFolder> staging = MakeStagingFolder(program.get());
    if (!staging)
        throw InstallFailure(QStringLiteral("cannot create the staging folder (") +
                             systemCause(errno) + u')');
    const TInstallFolders folders = staging->folders(program.get());
    MovePlan plan;
    // The settings file's change, its lock held until the installation is
    // committed or rolled back.
    std::unique_ptr<TIniFileChange> settingsChange;
    try {
        // Every put-back of a rollback exchanges two names: where that
        // cannot be done, a failure could not be undone.
        if (const int error = NameExchangeError(folders); error != 0) {
            if (ExchangeUnsupported(error))
                throw RefusalFailure(TInstallRefusal::NoExchange, folder,
                                     QStringLiteral("the file system of the program folder ") +
                                         folder + QStringLiteral(" cannot exchange two names (") +
                                         systemCause(error) +
                                         QStringLiteral("), which undoing an update needs"));
            throw InstallFailure(QStringLiteral("cannot prepare the staging folder (") +
                                 systemCause(error) + u')');
        }
        step(request, "extract");
        for (const PlannedFile& file : planned) {
            const QString cannotWrite = QStringLiteral("cannot write ") + file.entry.path +
                                        QStringLiteral(" (is the disk full?)");
            if (InstallFileStep("extract") != 0)
                throw InstallFailure(cannotWrite);
            const TInstallEntry staged =
                reachedEntry(folders, staging->name + QStringLiteral("/new/") + file.entry.path,
                             StagingFolderMode);
            if (!staged.parent.valid() ||
                !archive.Extract(
                    file.entry,
                    QFile::decodeName(
                        platform::pathInOpenFolder(staged.parent.get(), staged.name).c_str()),
                    modeOfReplaced(file.replaced)))
                throw InstallFailure(cannotWrite);
        }
        plan = planMoves(request, folder, folders, planned, deletions);
        if ((!plan.journal.settingsFile.isEmpty() &&
             !NoteSettingsChange(*staging, {TSettingsChangeNote::Stage::NotBegun, {}, {}})) ||
            !WriteInstallJournal(*staging, plan.journal))
            throw InstallFailure(QStringLiteral("cannot write the installation's journal"));
    } catch (...) {
        removeStaging(program.get(), *staging);
        throw;
    }

    const auto& moves = plan.journal.moves;
    bool deleting = false;
    // Rolls the installation back; the failure, with the names the rollback
    // had to set aside and what it left. A rollback partly undone throws
    // that failure.
    const auto rollBackAndDescribe = [&](const QString& failure) {
        TRollBackReport report;
        QStringList left;
        QString keptCopy;
        if (!RollBackInstallJournal(folders, plan.journal, &report, settingsChange != nullptr))
            NoteUnresolvedInstallation(*staging, report.failures + report.actions + report.notes);
        else if (!RemoveRolledBackStaging(program.get(), *staging, plan.journal, &left,
                                          &keptCopy) &&
                 !report.notes.isEmpty())
            NoteUnresolvedInstallation(*staging, report.notes);
        QString text = failure;
        const QString stagingPath = folder + u'/' + staging->name;
        if (!keptCopy.isEmpty())
            text += QStringLiteral("; ") + plan.journal.settingsFile +
                    QStringLiteral(" was saved after the update changed it and is kept "
                                   "as saved; its copy from before the update is ") +
                    folder + u'/' + keptCopy;
        if (!report.failures.isEmpty())
            text += rollBackFailureText(report, stagingPath) + QStringLiteral(": ") +
                    report.failures.join(QStringLiteral("; "));
        if (!report.setAside.isEmpty())
            text += QStringLiteral("; files that took names meanwhile were set aside: ") +
                    report.setAside.join(QStringLiteral(", "));
        if (!left.isEmpty())
            text += QStringLiteral("; files of the folder that were not put back stay in ") +
                    stagingPath + QStringLiteral(": ") + left.join(QStringLiteral(", "));
        if (report.outcome == TRollBackReport::Outcome::PartlyUndone)
            throw PartlyUndoneFailure(text, stagingPath);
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
            makeMove(folders, moves[index]);
        }
        deleting = false;
        syncMovedFolders(folders, moves);
        checkProgramRuns(folders, planned);
        if (!plan.journal.settingsFile.isEmpty()) {
            step(request, "settings");
            applySettingsChange(request, *staging, folders, plan, settingsChange);
        }
        step(request, "commit");
        checkOwnMoves(folders, plan.journal);
        if (!MarkInstallCommitted(*staging))
            throw InstallFailure(QStringLiteral("cannot write the installation's journal"));
    } catch (const ChangedMeanwhileFailure& error) {
        throw ChangedMeanwhileFailure(rollBackAndDescribe(QString::fromStdString(error.what())));
    } catch (const std::exception& error) {
        const QString failure = rollBackAndDescribe(QString::fromStdString(error.what()));
        if (deleting)
            throw DeleteFailure(failure.toStdString());
        throw InstallFailure(failure);
    } catch (...) {
        rollBackAndDescribe(QString());
        throw;
    }
    settingsChange.reset();
    step(request, "committed");
    removeStaging(program.get(), *staging);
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
        result.changedMeanwhile = dynamic_cast<const ChangedMeanwhileFailure*>(&error) != nullptr;
        if (const auto* unresolved = dynamic_cast<const UnresolvedFailure*>(&error)) {
            result.earlierUnresolved = true;
            result.unresolvedFolder = unresolved->stagingFolder;
        }
        if (const auto* partly = dynamic_cast<const PartlyUndoneFailure*>(&error))
            result.partlyUndoneFolder = partly->stagingFolder;
        if (const auto* refused = dynamic_cast<const RefusalFailure*>(&error)) {
            result.refusal = refused->refusal;
            result.refusalFolder = refused->folder;
        }
        qCWarning(lcInstall, "installation refused or rolled back: %s", error.what());
        return result;
    }
}
