#include "InstallJournal.h"

#include "FileSystem.h"
#include "RegularFile.h"
#include "SaveTemporaries.h"
#include "UpdatePaths.h"

#include <QByteArray>
#include <QFile>
#include <QLoggingCategory>
#include <QSet>
#include <QString>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcRollBack, "sorvan.update.journal")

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

using Entry = TInstallEntry;

// Whether the folders on the way to a name a file comes back to may be made.
enum class MissingFolders { Fail, Make };

// The entry at the relative path; with MissingFolders::Make, the folders on
// its way that are missing are made (in the staging folder with its mode,
// else with the mode of the folders an installation makes).
Entry entryAt(const TInstallFolders& folders, const QString& relative,
              MissingFolders missing = MissingFolders::Fail) {
    if (missing == MissingFolders::Fail)
        return InstallEntryAt(folders, relative);
    const bool inStaging = relative.section(u'/', 0, 0) == folders.stagingName;
    return InstallEntryAt(folders, relative, inStaging ? StagingFolderMode : InstalledFolderMode);
}

// What stands at the entry, a link not followed; none when nothing does or
// its folder cannot be reached.
std::optional<struct stat> statusOf(const Entry& entry) {
    return entry.status();
}

bool present(const Entry& entry) {
    return statusOf(entry).has_value();
}

bool regularFilePresent(const Entry& entry) {
    const std::optional<struct stat> status = statusOf(entry);
    return status && S_ISREG(status->st_mode);
}

// The entry's folder is reached and no link stands at its name.
bool noLinkOnTheWay(const Entry& entry) {
    const std::optional<struct stat> status = statusOf(entry);
    return entry.parent.valid() && !(status && S_ISLNK(status->st_mode));
}

// The entry holds the file the journal recorded: the same inode, on the
// device the recorded one is now where the journal recorded one.
bool holdsRecordedFile(const Entry& entry, const platform::FileId& recorded,
                       const DeviceMap& devices) {
    const platform::FileId actual = entry.file();
    return recorded.present() && actual.inode == recorded.inode &&
           (recorded.device == 0 || actual.device == devices(recorded.device));
}

// Renames `from` to `to` (entries) unless `to` exists.
bool renameNoReplace(const Entry& from, const Entry& to) {
    return ::renameat2(from.parent.get(), from.name.c_str(), to.parent.get(), to.name.c_str(),
                       RENAME_NOREPLACE) == 0;
}

// Two regular files (links not followed) hold the same bytes.
bool sameBytes(const Entry& one, const Entry& other) {
    const auto open = [](const Entry& entry) {
        return entry.parent.valid() ? platform::RegularFile::openAt(entry.parent.get(), entry.name)
                                    : std::nullopt;
    };
    const std::optional<platform::RegularFile> a = open(one);
    const std::optional<platform::RegularFile> b = open(other);
    return a && b && platform::sameContent(a->descriptor(), b->descriptor());
}

bool sameRegularFile(const Entry& one, const Entry& other) {
    const std::optional<struct stat> a = statusOf(one);
    const std::optional<struct stat> b = statusOf(other);
    return a && b && S_ISREG(a->st_mode) && platform::sameFile(*a, *b);
}

// Renames what stands at the relative path (its entry `at`), which the
// installation did not make, to the first free name "PATH.set-aside",
// "PATH.set-aside-2", ... in its folder; false when it cannot.
bool setAside(const Entry& at, const QString& relative, TRollBackReport* report) {
    constexpr int MaxAsideNames = 100;
    const auto asideName = [&relative](int number) {
        return relative + QStringLiteral(".set-aside") +
               (number == 1 ? QString() : u'-' + QString::number(number));
    };
    int error = EEXIST;
    for (int number = 1; number <= MaxAsideNames && error == EEXIST; ++number) {
        const QString aside = asideName(number);
        if (InstallFileStep("set aside") != 0)
            return false;
        const std::string asideEntry = QFile::encodeName(aside.section(u'/', -1)).toStdString();
        if (::renameat2(at.parent.get(), at.name.c_str(), at.parent.get(), asideEntry.c_str(),
                        RENAME_NOREPLACE) == 0) {
            qCWarning(lcRollBack,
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
    qCWarning(lcRollBack, "%s", qUtf8Printable(failure));
    if (report != nullptr)
        report->failures.append(failure);
    return false;
}

// Puts the file at `to` back at `from` (relative paths), setting aside what
// has taken `from` meanwhile.
bool moveBack(const TInstallFolders& folders, const QString& to, const QString& from,
              TRollBackReport* report) {
    const Entry source = entryAt(folders, to);
    if (!noLinkOnTheWay(source))
        return false;
    const Entry target = entryAt(folders, from, MissingFolders::Make);
    if (!target.parent.valid())
        return false;
    if (present(target) && !setAside(target, from, report))
        return false;
    return InstallFileStep("move back") == 0 && renameNoReplace(source, target);
}

// Undoes one move when it was made; false when it was and cannot be undone,
// or a link stands on the way of a name it looks at.
// `ownAtTo`: a file the installation made at the name `to` after the step
// (the settings file's copy, put back), which tells that the step was made.
bool undoMove(const TInstallFolders& folders, const TInstallJournal::Move& move,
              const DeviceMap& devices, const platform::FileId& ownAtTo, TRollBackReport* report) {
    using Way = TInstallJournal::Move::Way;
    const Entry from = entryAt(folders, move.from);
    const Entry to = entryAt(folders, move.to);
    if (from.linkOnTheWay || to.linkOnTheWay)
        return false;
    switch (move.way) {
    case Way::Rename:
        // Made while `to` holds the file moved: whatever stands at `from`
        // came later and is set aside.
        if (move.file.present())
            return !holdsRecordedFile(to, move.file, devices) ||
                   moveBack(folders, move.to, move.from, report);
        // A journal of an earlier version, which named no file.
        if (present(from) || !present(to))
            return true;
        if (!noLinkOnTheWay(to))
            return false;
        {
            const Entry target = entryAt(folders, move.from, MissingFolders::Make);
            return target.parent.valid() && InstallFileStep("move back") == 0 &&
                   renameNoReplace(to, target);
        }
    case Way::Link:
        if (!sameRegularFile(from, to))
            return true;
        return InstallFileStep("unlink") == 0 &&
               ::unlinkat(to.parent.get(), to.name.c_str(), 0) == 0;
    case Way::Replace: {
        const Entry backup = entryAt(folders, move.backup);
        if (backup.linkOnTheWay)
            return false;
        if (!holdsRecordedFile(to, move.file, devices) &&
            !holdsRecordedFile(to, ownAtTo, devices)) {
            // Not made (the name holds the file replaced) or undone (it holds
            // the backup); a journal of an earlier version tells no more.
            // Anything else took the name after the step: the backup comes
            // back in its place.
            if (!move.replaced.present() || holdsRecordedFile(to, move.replaced, devices) ||
                holdsRecordedFile(to, move.kept, devices))
                return true;
            return holdsRecordedFile(backup, move.kept, devices) && regularFilePresent(backup) &&
                   moveBack(folders, move.backup, move.to, report);
        }
        // The file replaced comes back over the new one in one step, so the
        // name is never free: only the file the plan kept at the backup's
        // name, never whatever took that name since (a journal that recorded
        // none cannot tell, and is left).
        if (!holdsRecordedFile(backup, move.kept, devices) || !regularFilePresent(backup) ||
            !noLinkOnTheWay(to))
            return false;
        return InstallFileStep("put back replaced") == 0 &&
               ::renameat(backup.parent.get(), backup.name.c_str(), to.parent.get(),
                          to.name.c_str()) == 0;
    }
    }
    return false;
}

// The folder a relative path lies in ("" for the program folder).
QString folderOf(const QString& relative) {
    return relative.section(u'/', 0, -2);
}

} // namespace

bool RollBackInstallJournal(const TInstallFolders& folders, const TInstallJournal& journal,
                            TRollBackReport* report) {
    struct stat folderNow {};
    const DeviceMap devices{journal.device, ::fstat(folders.program, &folderNow) == 0
                                                ? std::uint64_t(folderNow.st_dev)
                                                : 0};
    bool ok = true;
    QSet<QString> changedFolders{QString()};
    if (!journal.settingsFile.isEmpty()) {
        // The copy goes back by a rename, which needs no room on a full disk.
        // A copy that holds what the file holds (the change not made, or a
        // second name of the file) need not come back: the file keeps its
        // owner.
        const Entry copy = entryAt(folders, journal.settingsCopy);
        const Entry file = entryAt(folders, journal.settingsFile);
        if (copy.linkOnTheWay || (present(copy) && !sameBytes(copy, file))) {
            if (InstallFileStep("put back settings") != 0 || !regularFilePresent(copy) ||
                !noLinkOnTheWay(file) ||
                ::renameat(copy.parent.get(), copy.name.c_str(), file.parent.get(),
                           file.name.c_str()) != 0) {
                const QString failure = QStringLiteral("cannot restore ") + journal.settingsFile;
                qCWarning(lcRollBack, "%s", qUtf8Printable(failure));
                if (report != nullptr)
                    report->failures.append(failure);
                ok = false;
            }
            changedFolders.insert(folderOf(journal.settingsFile));
        }
        // What a change killed in mid-save left beside the file.
        if (file.parent.valid())
            platform::removeStaleTemporariesAt(file.parent.get(), file.name);
    }
    for (auto move = journal.moves.rbegin(); move != journal.moves.rend(); ++move) {
        const platform::FileId ownAtTo =
            move->to == journal.settingsFile ? journal.settingsCopyFile : platform::FileId{};
        if (!undoMove(folders, *move, devices, ownAtTo, report)) {
            const QString failure = QStringLiteral("cannot undo the move of ") + move->from +
                                    QStringLiteral(" to ") + move->to;
            qCWarning(lcRollBack, "%s", qUtf8Printable(failure));
            if (report != nullptr)
                report->failures.append(failure);
            ok = false;
        }
        changedFolders.insert(folderOf(move->from));
        changedFolders.insert(folderOf(move->to));
    }
    for (const QString& changed : changedFolders) {
        if (changed.isEmpty()) {
            ::fsync(folders.program);
            continue;
        }
        const Entry named = entryAt(folders, changed);
        const platform::Descriptor folder(
            named.parent.valid() ? platform::openFolderAt(named.parent.get(), named.name) : -1);
        if (folder.valid())
            ::fsync(folder.get());
    }
    return ok;
}
