#include "InstallJournal.h"

#include "FileSystem.h"
#include "QtText.h"
#include "SaveTemporaries.h"
#include "UpdatePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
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

// The name holds the file the journal recorded: the same inode, on the
// device the recorded one is now where the journal recorded one.
bool holds(const QString& path, const platform::FileId& recorded, const DeviceMap& devices) {
    const platform::FileId actual = platform::fileIdOf(platform::toPath(path));
    return recorded.present() && actual.inode == recorded.inode &&
           (recorded.device == 0 || actual.device == devices(recorded.device));
}

// Two regular files (links not followed) hold the same bytes.
bool sameBytes(const QString& one, const QString& other) {
    const auto open = [](const QString& path) {
        return platform::Descriptor(::open(QFile::encodeName(path).constData(),
                                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    };
    const platform::Descriptor a = open(one);
    const platform::Descriptor b = open(other);
    return a.valid() && b.valid() && RegularFilePresent(one) && RegularFilePresent(other) &&
           platform::sameContent(a.get(), b.get());
}

bool sameRegularFile(const QString& one, const QString& other) {
    const std::optional<struct stat> a = platform::entryStatus(platform::toPath(one));
    const std::optional<struct stat> b = platform::entryStatus(platform::toPath(other));
    return a && b && S_ISREG(a->st_mode) && platform::sameFile(*a, *b);
}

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
        return InstallFileStep("unlink") == 0 && ::unlink(QFile::encodeName(to).constData()) == 0;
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
        // A copy that holds what the file holds (the change not made, or a
        // second name of the file) need not come back: the file keeps its
        // owner.
        const QString copy = folder.filePath(journal.settingsCopy);
        if (PathPresent(copy) && !sameBytes(copy, folder.filePath(journal.settingsFile))) {
            if (InstallFileStep("rename") != 0 || !RegularFilePresent(copy) ||
                !NoLinkOnTheWay(programFolder, journal.settingsFile) ||
                !NoLinkOnTheWay(programFolder, journal.settingsCopy) ||
                !platform::renameOver(platform::toPath(copy),
                                      platform::toPath(folder.filePath(journal.settingsFile)))) {
                const QString failure = QStringLiteral("cannot restore ") + journal.settingsFile;
                qCWarning(lcRollBack, "%s", qUtf8Printable(failure));
                if (report != nullptr)
                    report->failures.append(failure);
                ok = false;
            }
            changedFolders.insert(QFileInfo(folder.filePath(journal.settingsFile)).absolutePath());
        }
        // What a change killed in mid-save left beside the file.
        platform::removeStaleTemporaries(
            QFile::encodeName(folder.filePath(journal.settingsFile)).toStdString());
    }
    for (auto move = journal.moves.rbegin(); move != journal.moves.rend(); ++move) {
        const platform::FileId ownAtTo =
            move->to == journal.settingsFile ? journal.settingsCopyFile : platform::FileId{};
        if (!undoMove(programFolder, *move, devices, ownAtTo, report)) {
            const QString failure = QStringLiteral("cannot undo the move of ") + move->from +
                                    QStringLiteral(" to ") + move->to;
            qCWarning(lcRollBack, "%s", qUtf8Printable(failure));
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
