#include "InstallJournal.h"

#include "FileSystem.h"
#include "FolderWriters.h"
#include "InstallLock.h"
#include "LockFile.h"
#include "QtText.h"
#include "RegularFile.h"
#include "SaveTemporaries.h"
#include "UpdatePaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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

// A folder of a staging folder's name, open, of the user's alone, and
// whether it holds its proof.
struct OpenStaging {
    platform::Descriptor fd;
    bool marked = false;
};

// The folder `name` of the open program folder when it is a folder of the
// user's alone; none (with a log line) else.
std::optional<OpenStaging> openStaging(int programFolder, const QString& name) {
    OpenStaging staging{
        platform::Descriptor(platform::openFolderAt(programFolder, entryName(name))), false};
    if (!staging.fd.valid())
        return std::nullopt;
    if (!platform::isCallersOwnFolder(staging.fd.get())) {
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

// The journal of the proved staging folder, read without following a link;
// none when it is not a file of the user's of one name, cannot be read, or is
// not valid (ParseInstallJournal).
std::optional<TInstallJournal> readJournal(const TStagingFolder& staging) {
    const std::optional<platform::RegularFile> file =
        openOwnSingleFileAt(staging.fd.get(), entryName(JournalName));
    if (!file)
        return std::nullopt;
    const std::optional<QByteArray> text = readAll(*file, MaxJournalBytes);
    return text ? ParseInstallJournal(*text, staging.name) : std::nullopt;
}

// What of the user's is left in the open staging folder after a rollback,
// one relative path each: anything but the journal, the marks, logs and
// their temporary files, the files extracted ("new/"), the files the
// rollback took off their names (RolledBackFolderName) and second names of
// files that are back at their names (below "old/replaced/", and the copy
// of the settings file, or any copy of one the change never touched: the
// settings file is the user's as it is).
QStringList ownersFilesLeftBelow(int programFolder, int staging, const TInstallJournal& journal,
                                 const QString& below, bool settingsCopyObsolete) {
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
            const QString ownNames[] = {
                JournalName, CommittedName, QString::fromLatin1(UnresolvedLogName),
                QString::fromLatin1(StagingMarkName), QString::fromLatin1(SettingsChangeNoteName)};
            const bool ownFile =
                S_ISREG(status.st_mode) &&
                std::any_of(std::begin(ownNames), std::end(ownNames), [&](const QString& own) {
                    return name == own ||
                           platform::temporaryWriter(entry, entryName(own)).has_value();
                });
            if (ownFile || (S_ISDIR(status.st_mode) &&
                            (name == u"new" || name == QLatin1StringView(RolledBackFolderName))))
                continue;
        }
        if (S_ISDIR(status.st_mode) && (!below.isEmpty() || name == u"old")) {
            const platform::Descriptor folder(platform::openFolderAt(staging, entry));
            if (folder.valid())
                left += ownersFilesLeftBelow(programFolder, folder.get(), journal, relative + u'/',
                                             settingsCopyObsolete);
            else
                left.append(relative);
            continue;
        }
        const QString replaced = QStringLiteral("old/replaced/");
        const QString settingsCopy = journal.settingsCopy.section(u'/', 1);
        if (settingsCopyObsolete && !settingsCopy.isEmpty() && relative == settingsCopy)
            continue;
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

QStringList ownersFilesLeft(int programFolder, int staging, const TInstallJournal& journal) {
    const std::optional<TSettingsChangeNote> note = ReadSettingsChangeNote(staging);
    // Where the change's file never reached the name, the copy holds
    // nothing the settings file lacks: it goes with the staging folder.
    return ownersFilesLeftBelow(programFolder, staging, journal, {},
                                note && (note->stage == TSettingsChangeNote::Stage::NotBegun ||
                                         note->stage == TSettingsChangeNote::Stage::Writing));
}

// The lines of UnresolvedLogName for what of the user's a rollback left.
QStringList leftReasons(const QStringList& left) {
    QStringList reasons{QStringLiteral("the rollback ended, but these files of the folder's are "
                                       "still here, which the journal did not put back:")};
    for (const QString& file : left)
        reasons.append(QStringLiteral("  ") + file);
    return reasons;
}

// After a rollback that left nothing of the user's in the open staging
// folder but the settings file's copy from before the update (a save made
// since stands at the settings file's name): the copy is moved beside the
// settings file to the first free name of "NAME.before-update",
// "NAME.before-update-2", ... "-100", never over a file, and that folder is
// forced to the disk. Its path relative to the program folder, said once in
// a log line; empty when it stays (`left` holds more, no name is free or the
// move failed).
QString keepSettingsCopyBeside(int programFolder, const TStagingFolder& staging,
                               const TInstallJournal& journal, const QStringList& left) {
    if (journal.settingsCopy.isEmpty() ||
        left != QStringList{journal.settingsCopy.section(u'/', 1)})
        return {};
    const TInstallFolders folders = staging.folders(programFolder);
    const TInstallEntry copy = InstallEntryAt(folders, journal.settingsCopy);
    const TInstallEntry settings = InstallEntryAt(folders, journal.settingsFile);
    if (!copy.parent.valid() || !settings.parent.valid())
        return {};
    constexpr int MaxKeptNames = 100;
    for (int number = 1; number <= MaxKeptNames; ++number) {
        const std::string name = settings.name + ".before-update" +
                                 (number == 1 ? std::string() : '-' + std::to_string(number));
        if (InstallFileStep("keep settings copy") != 0)
            return {};
        if (::renameat2(copy.parent.get(), copy.name.c_str(), settings.parent.get(), name.c_str(),
                        RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST)
                continue;
            qCWarning(lcJournal, "cannot move %s beside %s: %s",
                      qUtf8Printable(journal.settingsCopy), qUtf8Printable(journal.settingsFile),
                      std::strerror(errno));
            return {};
        }
        if (InstallFileStep("fsync") != 0 || ::fsync(settings.parent.get()) != 0)
            qCWarning(lcJournal, "cannot force the folder of %s to the disk: %s",
                      qUtf8Printable(journal.settingsFile), std::strerror(errno));
        const QString slash = journal.settingsFile.contains(u'/') ? QStringLiteral("/") : QString();
        const QString kept =
            journal.settingsFile.section(u'/', 0, -2) + slash + QFile::decodeName(name.c_str());
        qCWarning(lcJournal,
                  "the copy of %s from before the update is kept as %s, beside the settings as "
                  "saved since; the update's staging folder %s goes",
                  qUtf8Printable(journal.settingsFile), qUtf8Printable(kept),
                  qUtf8Printable(staging.name));
        return kept;
    }
    return {};
}

// Writes UnresolvedLogName in the open staging folder, through a temporary
// file renamed over it.
bool noteUnresolved(int staging, const QStringList& reasons) {
    const QByteArray text =
        (QStringLiteral("The installation of an update whose files this folder keeps was neither "
                        "finished nor undone:\n") +
         reasons.join(u'\n') + u'\n')
            .toUtf8();
    return platform::writeFileAt(staging, UnresolvedLogName, text.toStdString(), 0600);
}

// A folder of a staging folder's name without the proof whose only entries
// are the user's temporary files of a proof that a kill in the writing left
// (nothing was ever staged in it): those go, and true. With the lock held no
// installation is making a proof in the folder, whichever process wrote
// them. False, and nothing removed, when anything else is in it.
bool holdsOnlyAProofCutShort(int staging) {
    const std::vector<std::string> names = platform::entryNames(staging);
    for (const std::string& name : names) {
        const std::optional<platform::RegularFile> file = openOwnSingleFileAt(staging, name);
        if (!platform::temporaryWriter(name, StagingMarkName) || !file ||
            file->status().st_size > 256)
            return false;
    }
    for (const std::string& name : names)
        if (InstallFileStep("unlink") != 0 || ::unlinkat(staging, name.c_str(), 0) != 0)
            return false;
    return true;
}

} // namespace

bool IsInstallationsOwnPath(const QString& relative) {
    const QString first = relative.section(u'/', 0, 0);
    return first.startsWith(QString::fromLatin1(InstallStagingPrefix), Qt::CaseInsensitive) ||
           first.compare(QString::fromLatin1(InstallLockName), Qt::CaseInsensitive) == 0;
}

std::optional<TStagingFolder> MakeStagingFolder(int programFolder, const QString& name) {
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
            return std::nullopt;
        if (::mkdirat(programFolder, entryName(candidate).c_str(), StagingFolderMode) != 0) {
            if (errno == EEXIST && name.isEmpty())
                continue;
            return std::nullopt;
        }
        // Opened again by its name: what stands there now must be a new,
        // empty folder of the user's alone before it gets its proof.
        TStagingFolder staging{candidate, platform::Descriptor(platform::openFolderAt(
                                              programFolder, entryName(candidate)))};
        struct stat status {};
        if (!staging.fd.valid() || ::fstat(staging.fd.get(), &status) != 0 ||
            !platform::isCallersOwnFolder(staging.fd.get()) ||
            !platform::entryNames(staging.fd.get()).empty()) {
            qCWarning(lcJournal, "the new staging folder %s was replaced; it is not used",
                      qUtf8Printable(candidate));
            errno = EEXIST;
            return std::nullopt;
        }
        // The proof is written whole under a temporary name and renamed to
        // its own, so that it is whole or absent (a kill in the writing
        // leaves only a temporary file, which the next start removes with
        // the folder); it reaches the disk with the folder's name, else
        // neither stays.
        const bool marked =
            InstallFileStep("mark") == 0 &&
            platform::writeFileAt(staging.fd.get(), StagingMarkName,
                                  markText(status.st_ino).toStdString(), 0600, InstallFileStep) &&
            ::fsync(programFolder) == 0;
        if (!marked) {
            const int error = errno;
            ::unlinkat(staging.fd.get(), StagingMarkName, 0);
            platform::removeStaleTemporariesAt(staging.fd.get(), StagingMarkName);
            platform::removeOpenedFolderAt(programFolder, entryName(candidate), staging.fd.get());
            errno = error;
            return std::nullopt;
        }
        return staging;
    }
    return std::nullopt;
}

std::optional<TStagingFolder> OpenStagingFolder(int programFolder, const QString& name) {
    std::optional<OpenStaging> opened = openStaging(programFolder, name);
    if (!opened)
        return std::nullopt;
    if (!opened->marked) {
        qCWarning(lcJournal, "%s holds no proof that an installation made it; left alone",
                  qUtf8Printable(name));
        return std::nullopt;
    }
    return TStagingFolder{name, std::move(opened->fd)};
}

bool WriteInstallJournal(const TStagingFolder& staging, const TInstallJournal& journal) {
    TInstallJournal written = journal;
    struct stat folder {};
    if (written.device == 0 && ::fstat(staging.fd.get(), &folder) == 0)
        written.device = folder.st_dev;
    return InstallFileStep("journal") == 0 &&
           platform::writeFileAt(staging.fd.get(), entryName(JournalName),
                                 InstallJournalText(written).toStdString(), 0600);
}

bool MarkInstallCommitted(const TStagingFolder& staging) {
    if (InstallFileStep("commit") != 0)
        return false;
    const std::string mark = entryName(CommittedName);
    if (platform::writeFileAt(staging.fd.get(), mark, "1", 0600, InstallFileStep))
        return true;
    // A mark put in place whose folder could not be forced to the disk is
    // taken back: the installation is rolled back now, and a mark left would
    // make the next start take the rolled-back folder for a finished one.
    const int error = errno;
    ::unlinkat(staging.fd.get(), mark.c_str(), 0);
    errno = error;
    return false;
}

bool RemoveStagingFolder(int programFolder, const TStagingFolder& staging) {
    return removeOpenStaging(programFolder, staging.name, staging.fd.get());
}

bool RemoveRolledBackStaging(int programFolder, const TStagingFolder& staging,
                             const TInstallJournal& journal, QStringList* left,
                             QString* keptSettingsCopy) {
    QStringList files = ownersFilesLeft(programFolder, staging.fd.get(), journal);
    if (const QString kept = keepSettingsCopyBeside(programFolder, staging, journal, files);
        !kept.isEmpty()) {
        files.clear();
        if (keptSettingsCopy != nullptr)
            *keptSettingsCopy = kept;
    }
    if (!files.isEmpty()) {
        if (left != nullptr)
            *left = files;
        if (!noteUnresolved(staging.fd.get(), leftReasons(files)))
            qCWarning(lcJournal, "cannot write %s in %s", UnresolvedLogName,
                      qUtf8Printable(staging.name));
        return false;
    }
    return removeOpenStaging(programFolder, staging.name, staging.fd.get());
}

bool NoteUnresolvedInstallation(const TStagingFolder& staging, const QStringList& reasons) {
    return noteUnresolved(staging.fd.get(), reasons);
}

QByteArray SettingsContentDigest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray SettingsChangeNoteText(const TSettingsChangeNote& note) {
    const QByteArray file = QByteArray::number(quint64(note.written.device)) + ' ' +
                            QByteArray::number(quint64(note.written.inode));
    switch (note.stage) {
    case TSettingsChangeNote::Stage::NotBegun:
        return "not begun\n";
    case TSettingsChangeNote::Stage::Begun:
        return "begun\n";
    case TSettingsChangeNote::Stage::Writing:
        return "writing " + file + ' ' + note.digest + '\n';
    case TSettingsChangeNote::Stage::Made:
        break;
    }
    return "made " + file + (note.digest.isEmpty() ? QByteArray() : ' ' + note.digest) + '\n';
}

std::optional<TSettingsChangeNote> ParseSettingsChangeNote(const QByteArray& text) {
    using Stage = TSettingsChangeNote::Stage;
    if (text == "not begun\n")
        return TSettingsChangeNote{Stage::NotBegun, {}, {}};
    if (text == "begun\n")
        return TSettingsChangeNote{Stage::Begun, {}, {}};
    const QList<QByteArray> words = text.chopped(text.endsWith('\n') ? 1 : 0).split(' ');
    const bool writing = words.size() == 4 && words.at(0) == "writing";
    const bool made = (words.size() == 3 || words.size() == 4) && words.at(0) == "made";
    if (!text.endsWith('\n') || !(writing || made))
        return std::nullopt;
    bool device = false;
    bool inode = false;
    const TSettingsChangeNote note{
        writing ? Stage::Writing : Stage::Made,
        {words.at(1).toULongLong(&device), words.at(2).toULongLong(&inode)},
        words.size() == 4 ? words.at(3) : QByteArray()};
    const bool digestRead =
        words.size() == 3 || (note.digest.size() == 64 &&
                              std::all_of(note.digest.begin(), note.digest.end(), [](char c) {
                                  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                              }));
    if (!device || !inode || !note.written.present() || !digestRead ||
        SettingsChangeNoteText(note) != text)
        return std::nullopt;
    return note;
}

std::optional<TSettingsChangeNote> ReadSettingsChangeNote(int staging) {
    const std::optional<platform::RegularFile> file =
        staging >= 0 ? openOwnSingleFileAt(staging, SettingsChangeNoteName) : std::nullopt;
    const std::optional<QByteArray> text = file ? readAll(*file, 256) : std::nullopt;
    return text ? ParseSettingsChangeNote(*text) : std::nullopt;
}

bool NoteSettingsChange(const TStagingFolder& staging, const TSettingsChangeNote& note) {
    return InstallFileStep("settings note") == 0 &&
           platform::writeFileAt(staging.fd.get(), SettingsChangeNoteName,
                                 SettingsChangeNoteText(note).toStdString(), 0600);
}

TFolderRefusal ProgramFolderRefusal(int programFolder, const QString& path) {
    using Kind = TInstallRefusal;
    // Only the folder's owner changes it: another user, root included,
    // would write where the owner places the names.
    if (const std::optional<platform::FolderOwner> owner = platform::ownerOfFolder(programFolder);
        owner && !owner->caller)
        return {Kind::NotOwner,
                QStringLiteral("the program folder ") + path + QStringLiteral(" belongs to ") +
                    QString::fromStdString(platform::userDescription(owner->user)),
                path};
    if (const std::optional<std::filesystem::path> open =
            platform::folderOpenToOthersOnTheWay(programFolder)) {
        const QString where = QFile::decodeName(open->c_str());
        if (QDir::cleanPath(where) == QDir::cleanPath(path))
            return {Kind::OpenToOthers,
                    QStringLiteral("other users may write the program folder ") + path, path};
        return {Kind::OpenToOthers,
                QStringLiteral("other users may rename entries of ") + where +
                    QStringLiteral(", which holds the program folder ") + path,
                where};
    }
    if (!platform::callerMayWriteFolder(platform::pathInOpenFolder(programFolder, ".")))
        return {Kind::NotWritable,
                QStringLiteral("you may not write the program folder ") + path +
                    QStringLiteral(" (it belongs to another user or is read-only)"),
                path};
    return {};
}

bool RecoverInstallationsLocked(int programFolder, const QString& path, QStringList* unresolved,
                                std::vector<TRecoveredUpdate>* recovered) {
    using Outcome = TRecoveredUpdate::Outcome;
    bool resolved = true;
    const auto tell = [&](const QString& name, Outcome outcome) {
        if (recovered != nullptr)
            recovered->push_back({QDir(path).filePath(name), outcome});
    };
    // An unresolved staging folder is left as it is, but for the file that
    // says why.
    const auto keepUnresolved = [&](const QString& name, int fd,
                                    const std::optional<QStringList>& reasons, Outcome outcome) {
        resolved = false;
        if (unresolved != nullptr)
            unresolved->append(QDir(path).filePath(name));
        tell(name, outcome);
        if (reasons && !noteUnresolved(fd, *reasons))
            qCWarning(lcJournal, "cannot write %s in %s", UnresolvedLogName, qUtf8Printable(name));
    };
    std::vector<std::string> entries = platform::entryNames(programFolder);
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries) {
        const QString name = QFile::decodeName(entry.c_str());
        struct stat status {};
        if (!name.startsWith(QString::fromLatin1(InstallStagingPrefix)) ||
            ::fstatat(programFolder, entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(status.st_mode))
            continue;
        std::optional<OpenStaging> opened = openStaging(programFolder, name);
        if (!opened)
            continue;
        const int fd = opened->fd.get();
        if (!opened->marked) {
            if (presentAt(fd, JournalName)) {
                // Nothing proves the journal the installation's: whatever its
                // version, nothing of it is undone, and nothing is written
                // into the folder.
                qCWarning(lcJournal,
                          "%s holds a journal but not the proof that an installation made it; "
                          "nothing of it is undone, the folder is left",
                          qUtf8Printable(name));
                keepUnresolved(name, fd, std::nullopt, Outcome::Unproved);
            } else if (holdsOnlyAProofCutShort(fd)) {
                if (!platform::removeOpenedFolderAt(programFolder, entry, fd, InstallFileStep))
                    qCWarning(lcJournal, "cannot remove the empty folder %s", qUtf8Printable(name));
            } else {
                qCWarning(lcJournal,
                          "%s is named like a staging folder but holds neither the proof that an "
                          "installation made it nor a journal; left alone",
                          qUtf8Printable(name));
            }
            continue;
        }
        const TStagingFolder staging{name, std::move(opened->fd)};
        if (presentAt(fd, JournalName)) {
            const std::optional<TInstallJournal> journal = readJournal(staging);
            if (!journal) {
                qCWarning(lcJournal, "the journal in %s cannot be read or is not valid; left",
                          qUtf8Printable(name));
                keepUnresolved(name, fd,
                               QStringList{QStringLiteral(
                                   "its journal cannot be read or does not describe the steps "
                                   "an installation makes; nothing was undone")},
                               Outcome::Left);
                continue;
            }
            if (openOwnSingleFileAt(fd, entryName(CommittedName))) {
                qCInfo(lcJournal, "finishing the installation of %s", qUtf8Printable(name));
                tell(name, Outcome::Finished);
            } else {
                qCWarning(lcJournal, "rolling back the interrupted installation of %s",
                          qUtf8Printable(name));
                TRollBackReport report;
                if (!RollBackInstallJournal(staging.folders(programFolder), *journal, &report)) {
                    using RolledBack = TRollBackReport::Outcome;
                    keepUnresolved(name, fd, report.failures + report.actions + report.notes,
                                   report.outcome == RolledBack::PartlyUndone
                                       ? Outcome::PartlyUndone
                                   : report.outcome == RolledBack::NotOnDisk ? Outcome::NotOnDisk
                                                                             : Outcome::Left);
                    continue;
                }
                if (const QStringList left = ownersFilesLeft(programFolder, fd, *journal);
                    !left.isEmpty() &&
                    keepSettingsCopyBeside(programFolder, staging, *journal, left).isEmpty()) {
                    keepUnresolved(name, fd, report.notes + leftReasons(left), Outcome::Left);
                    continue;
                }
                tell(name, Outcome::Undone);
            }
        }
        if (!removeOpenStaging(programFolder, name, fd))
            qCWarning(lcJournal, "cannot remove %s", qUtf8Printable(name));
    }
    return resolved;
}

QString RecoveredUpdateText(const TRecoveredUpdate& update) {
    using Outcome = TRecoveredUpdate::Outcome;
    const QString log = QString::fromLatin1(UnresolvedLogName);
    QString text = QStringLiteral("the update cut short in ") + update.folder;
    switch (update.outcome) {
    case Outcome::Finished:
        return text + QStringLiteral(" was finished");
    case Outcome::Undone:
        return text + QStringLiteral(" was undone");
    case Outcome::Left:
        return text + QStringLiteral(" could not be finished or undone, and stays as it is (its ") +
               log + QStringLiteral(" says why)");
    case Outcome::PartlyUndone:
        return text +
               QStringLiteral(" could not be undone whole and was partly undone: what it "
                              "moved stays so (its ") +
               log + QStringLiteral(" names each step made and not made)");
    case Outcome::NotOnDisk:
        return text +
               QStringLiteral(" was undone, but a folder it changed could not be forced to "
                              "the disk, so its journal stays for the next start (its ") +
               log + QStringLiteral(" says why)");
    case Outcome::Unproved:
        break;
    }
    return text + QStringLiteral(" stays as it is: it holds a journal but not the proof that an "
                                 "installation made it, so nothing of it was undone");
}

namespace {

// The names of the staging folders in the open program folder, for a text.
QStringList stagingNamesIn(int programFolder) {
    QStringList names;
    for (const std::string& entry : platform::entryNames(programFolder))
        if (const QString name = QFile::decodeName(entry.c_str());
            name.startsWith(QString::fromLatin1(InstallStagingPrefix)))
            names.append(name);
    names.sort();
    return names;
}

} // namespace

namespace {

// The file system keeps no locks of the kind the installation lock takes.
bool noLocksThere(TInstallLock::Refusal refusal, int error) {
    return refusal == TInstallLock::Refusal::Failed &&
           (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL);
}

// What is said of the staging folders left in the program folder `path`.
QString cutShortText(const QStringList& left) {
    return QStringLiteral("; the update cut short there (") + left.join(QStringLiteral(", ")) +
           QStringLiteral(") stays as it is");
}

} // namespace

bool RecoverInterruptedInstallations(const QString& programFolder, QString* whyNot,
                                     TInstallLock::Refusal* lockRefusal, bool* cutShortLeft,
                                     QStringList* done) {
    QString ignored;
    QString& why = whyNot != nullptr ? *whyNot : ignored;
    bool ignoredLeft = false;
    bool& left = cutShortLeft != nullptr ? *cutShortLeft : ignoredLeft;
    left = false;
    // Opened once: judged, locked and recovered through this descriptor alone.
    const platform::Descriptor program = OpenProgramFolder(programFolder);
    if (!program.valid()) {
        why = ProgramFolderNotOpenedText(programFolder, errno);
        return false;
    }
    // Where the lock cannot be had by any process (the folder refused, or a
    // file system without locks), no installation can be running there:
    // its staging folders are updates cut short.
    const QStringList staged = stagingNamesIn(program.get());
    if (const TFolderRefusal refusal = ProgramFolderRefusal(program.get(), programFolder);
        refusal.kind != TInstallRefusal::None) {
        left = !staged.isEmpty();
        why = refusal.text + QStringLiteral(": updates are neither installed nor recovered there");
        if (!staged.isEmpty())
            why += cutShortText(staged) +
                   (refusal.kind == TInstallRefusal::OpenToOthers
                        ? QStringLiteral(". Make the folder, and every folder above it, writable "
                                         "by you alone and start the program again")
                    : refusal.kind == TInstallRefusal::NotOwner
                        ? QStringLiteral(". Start the program as the folder's owner")
                        : QStringLiteral(". Start the program again once you may write the "
                                         "folder"));
        return false;
    }
    TInstallLock::Refusal refusal = TInstallLock::Refusal::None;
    int lockError = 0;
    QString lockEntry;
    const std::unique_ptr<TInstallLock> lock =
        TInstallLock::Take(program.get(), &refusal, &lockError, &lockEntry);
    if (lockRefusal != nullptr)
        *lockRefusal = refusal;
    if (!lock) {
        if (noLocksThere(refusal, lockError)) {
            // Nothing proves that no other start is installing there: what
            // an update cut short left is not touched.
            left = !staged.isEmpty();
            why = QStringLiteral("the file system of the program folder ") + programFolder +
                  QStringLiteral(" keeps no file locks (") +
                  QString::fromLocal8Bit(std::strerror(lockError)) +
                  QStringLiteral("): updates are neither installed nor recovered there");
            if (!staged.isEmpty())
                why += cutShortText(staged) +
                       QStringLiteral(", as nothing proves that no other start is installing. "
                                      "Mount that file system with file locks (for NFS, with its "
                                      "lock manager) or move the program to a local disk, then "
                                      "start the program again");
            return false;
        }
        // Held: another installation or start is at work there, and its
        // staging folder is no update cut short. Otherwise no installation
        // can have the lock either, and the lock's refusal says what stands
        // in the way.
        left = refusal != TInstallLock::Refusal::Held && !staged.isEmpty();
        why = InstallLockRefusalText(refusal, lockError, lockEntry);
        return false;
    }
    QStringList unresolved;
    std::vector<TRecoveredUpdate> recovered;
    const bool resolved =
        RecoverInstallationsLocked(program.get(), programFolder, &unresolved, &recovered);
    QStringList stays;
    for (const TRecoveredUpdate& update : recovered) {
        const bool ended = update.outcome == TRecoveredUpdate::Outcome::Finished ||
                           update.outcome == TRecoveredUpdate::Outcome::Undone;
        if (ended && done != nullptr)
            done->append(RecoveredUpdateText(update));
        else if (!ended)
            stays.append(RecoveredUpdateText(update));
    }
    if (resolved)
        return true;
    left = true;
    why = stays.join(QStringLiteral("; "));
    return false;
}
