#include "InstallJournal.h"

#include "AtomicFile.h"
#include "FileSystem.h"
#include "InstallLock.h"
#include "QtText.h"
#include "RegularFile.h"
#include "SaveTemporaries.h"
#include "UpdatePaths.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcJournal, "sorvan.update.journal")

const QString JournalName = QStringLiteral("journal");
const QString CommittedName = QStringLiteral("committed");
constexpr std::size_t MaxJournalBytes = std::size_t(64) << 20;

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

std::string entryName(const QString& name) {
    return encoded(name).toStdString();
}

// A folder of the user running the program that no other user may change.
bool ownFolder(const struct stat& status) {
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 022) == 0;
}

// A regular file of the user's with no other name, opened (without
// following a link, and without waiting for a FIFO) as the entry `name` of
// the open folder.
std::optional<platform::RegularFile> openOwnSingleFileAt(int folder, const std::string& name) {
    std::optional<platform::RegularFile> file = platform::RegularFile::openAt(folder, name);
    if (file && (file->status().st_uid != ::geteuid() || file->status().st_nlink != 1))
        return std::nullopt;
    return file;
}

// At most `limit` bytes of the open file; none when it is longer or cannot
// be read.
std::optional<QByteArray> readAll(const platform::RegularFile& file, std::size_t limit) {
    const std::optional<platform::FileContent> content = platform::readBounded(file, limit);
    if (!content)
        return std::nullopt;
    return QByteArray(content->block.get(), qsizetype(content->size));
}

// The text of the proof for the staging folder of this inode.
QByteArray markText(ino_t inode) {
    return "staging folder of an installation, inode " + QByteArray::number(quint64(inode)) + '\n';
}

// The open staging folder holds its proof.
bool hasMark(int staging) {
    struct stat folder {};
    const std::optional<platform::RegularFile> mark = openOwnSingleFileAt(staging, StagingMarkName);
    if (!mark || ::fstat(staging, &folder) != 0)
        return false;
    const std::optional<QByteArray> text = readAll(*mark, 256);
    return text && *text == markText(folder.st_ino);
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
std::optional<TInstallJournal> readJournal(const OpenStaging& staging, const QString& stagingName) {
    const std::optional<platform::RegularFile> file =
        openOwnSingleFileAt(staging.fd.get(), entryName(JournalName));
    if (!file)
        return std::nullopt;
    const std::optional<QByteArray> text = readAll(*file, MaxJournalBytes);
    std::optional<TInstallJournal> journal =
        text ? ParseInstallJournal(*text, stagingName) : std::nullopt;
    if (journal && !staging.marked && journal->version >= InstallJournalVersion)
        return std::nullopt;
    return journal;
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
            const std::optional<platform::RegularFile> second =
                platform::RegularFile::openAt(staging, entry);
            const platform::Descriptor originalFolder(platform::openFolderBelow(
                programFolder, entryName(originalName.section(u'/', 0, -2))));
            const std::optional<platform::RegularFile> original =
                originalFolder.valid()
                    ? platform::RegularFile::openAt(originalFolder.get(),
                                                    entryName(originalName.section(u'/', -1)))
                    : std::nullopt;
            if (second && original &&
                platform::sameContent(second->descriptor(), original->descriptor()))
                continue;
        }
        left.append(relative);
    }
    return left;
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

} // namespace

bool IsInstallationsOwnPath(const QString& relative) {
    const QString first = relative.section(u'/', 0, 0);
    return first.startsWith(QString::fromLatin1(InstallStagingPrefix), Qt::CaseInsensitive) ||
           first.compare(QStringLiteral(".update.lock"), Qt::CaseInsensitive) == 0;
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

bool RemoveStagingFolder(int programFolder, const QString& name) {
    const std::optional<OpenStaging> staging = openStaging(programFolder, name);
    if (!staging || (!staging->marked && !readJournal(*staging, name))) {
        qCWarning(lcJournal, "%s holds no proof that an installation made it; it is not removed",
                  qUtf8Printable(name));
        return false;
    }
    return removeOpenStaging(programFolder, name, staging->fd.get());
}

bool RemoveRolledBackStaging(int programFolder, const QString& name, const TInstallJournal& journal,
                             QStringList* left) {
    const std::optional<OpenStaging> staging = openStaging(programFolder, name);
    if (!staging || !staging->marked) {
        qCWarning(lcJournal, "%s holds no proof that an installation made it; it is not removed",
                  qUtf8Printable(name));
        return false;
    }
    const QStringList files = ownersFilesLeft(programFolder, staging->fd.get(), journal);
    if (!files.isEmpty()) {
        if (left != nullptr)
            *left = files;
        if (!noteUnresolved(staging->fd.get(), leftReasons(files)))
            qCWarning(lcJournal, "cannot write %s in %s", UnresolvedLogName, qUtf8Printable(name));
        return false;
    }
    return removeOpenStaging(programFolder, name, staging->fd.get());
}

bool NoteUnresolvedInstallation(int programFolder, const QString& name,
                                const QStringList& reasons) {
    const std::optional<OpenStaging> staging = openStaging(programFolder, name);
    return staging && noteUnresolved(staging->fd.get(), reasons);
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
    const auto leave = [&](const QString& staging, int fd,
                           const std::optional<QStringList>& reasons) {
        resolved = false;
        if (unresolved != nullptr)
            unresolved->append(staging);
        if (reasons && !noteUnresolved(fd, *reasons))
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
            const std::optional<TInstallJournal> journal = readJournal(*staging, name);
            if (!journal) {
                qCWarning(lcJournal,
                          "the journal in %s cannot be read, is not valid, or is of this "
                          "version in a folder without the proof of an installation; left",
                          qUtf8Printable(name));
                // Said beside it only where the folder is proved the
                // installation's: nothing is written into another.
                leave(path, fd,
                      staging->marked
                          ? std::optional<QStringList>(QStringList{QStringLiteral(
                                "its journal cannot be read or does not describe the steps "
                                "an installation makes; nothing was undone")})
                          : std::nullopt);
                continue;
            }
            if (openOwnSingleFileAt(fd, entryName(CommittedName))) {
                qCInfo(lcJournal, "finishing the installation of %s", qUtf8Printable(name));
            } else {
                qCWarning(lcJournal, "rolling back the interrupted installation of %s",
                          qUtf8Printable(name));
                TRollBackReport report;
                if (!RollBackInstallJournal(program.get(), *journal, &report)) {
                    leave(path, fd, report.failures);
                    continue;
                }
                if (const QStringList left = ownersFilesLeft(program.get(), fd, *journal);
                    !left.isEmpty()) {
                    leave(path, fd, leftReasons(left));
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

bool RecoverInterruptedInstallations(const QString& programFolder, TInstallLock::Refusal* refusal) {
    const std::unique_ptr<TInstallLock> lock = TInstallLock::Take(programFolder, refusal);
    if (!lock)
        return false;
    RecoverInstallationsLocked(programFolder);
    return true;
}
