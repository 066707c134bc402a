#include "MyIniFis.h"

#include "FctStrDelimited.h"
#include "FctStrEscapes.h"
#include "FctStrMessages.h"
#include "FctStrNumbers.h"
#include "FisUtil.h"
#include "MessageSink.h"
#include "MulDiv.h"
#include "ScreenDensity.h"
#include "SystemQueries.h"
#include "UnwritableSettings.h"

#include <AtomicFile.h>
#include <FileLocks.h>
#include <FileSystem.h>
#include <FolderWriters.h>
#include <LockFile.h>
#include <QtText.h>
#include <RegularFile.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

Q_LOGGING_CATEGORY(lcSettingsFile, "sorvan.settings")

namespace {

constexpr int triesAfterSaving = 10;
// As long as the opening waits for another process.
constexpr std::chrono::milliseconds turnWait(IniOpeningTries * 250);

// A reader shares the file with other readers while it loads.
platform::LockWay settingsLoadingWay(bool onlyRead) {
    return onlyRead ? platform::LockWay::ReadShared : platform::LockWay::ReadWriteExclusive;
}

// Why no lock can be had, for a log line.
QString lockCause(const platform::LockFileTaking& outcome) {
    if (outcome.state == platform::LockFileState::Refused)
        return QString::fromStdString(outcome.entry) +
               (outcome.inUse ? QStringLiteral(" stands at its lock file's name, in use by "
                                               "another process")
                              : QStringLiteral(" stands at its lock file's name"));
    if (outcome.state == platform::LockFileState::NotOwner)
        return QStringLiteral("its lock file is made or replaced only by ") +
               QString::fromStdString(outcome.entry);
    return QString::fromLocal8Bit(std::strerror(outcome.error));
}

// Said once per file and run: every opening meets the same folder. A file
// is never changed without its lock: one this user may not write is only
// ever read, and where no lock can be had what is saved to it stays in the
// run's memory.
void logWithoutLock(const QString& fileName, const platform::LockFileTaking& outcome) {
    static std::mutex mutex;
    static QSet<QString> logged;
    const std::lock_guard lock(mutex);
    if (logged.contains(fileName))
        return;
    logged.insert(fileName);
    if (MayWriteIniFile(fileName))
        qCWarning(lcSettingsFile,
                  "no lock can be had for %s (%s): it is only read, and what is saved to it is "
                  "kept for this run",
                  qUtf8Printable(fileName), qUtf8Printable(lockCause(outcome)));
    else
        qCInfo(lcSettingsFile,
               "%s cannot be written by this user: it is only read, without a lock, and never "
               "saved there",
               qUtf8Printable(fileName));
}

// The owner of the folder that holds the file; none where it cannot be
// reached.
std::optional<platform::FolderOwner> folderOwnerOf(const QString& fileName) {
    const platform::Descriptor folder(
        ::open(QFile::encodeName(QFileInfo(fileName).absolutePath()).constData(),
               O_PATH | O_DIRECTORY | O_CLOEXEC));
    return platform::ownerOfFolder(folder.get());
}

// The error of a look at a name by which nothing stands there (a file on
// the way, not a folder, holds nothing either).
bool nothingAtTheName(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// The folder that holds the file, opened once, crossing a link only where
// no other user may have placed it; none where it cannot be opened.
platform::Descriptor openFolderOf(const QString& fileName) {
    if (fileName.isEmpty())
        return platform::Descriptor();
    return platform::Descriptor(platform::openFolderThroughTrustedLinks(
        AT_FDCWD, platform::toPath(QFileInfo(fileName).absolutePath())));
}

std::function<int(const char* step)>& loadFaultHook() {
    static std::function<int(const char*)> hook;
    return hook;
}

// The error a test lets a step of the load fail with; 0 makes the step.
int loadFault(const char* step) {
    const std::function<int(const char*)>& hook = loadFaultHook();
    return hook ? hook(step) : 0;
}

// What stands at the file's name, judged before it is locked.
struct Standing {
    // Only "nothing at the name" counts as no file: a status that could not
    // be had is a file that could not be read.
    bool present = false;
    // Why what stands there is no settings file to read: a status that
    // could not be had, anything but a regular file, or one whose mode
    // denies this user reading (judged from the bits, root too); 0 where it
    // may be read.
    int error = 0;
};

Standing judgeStanding(const QString& fileName) {
    struct stat status {};
    int error = loadFault("status");
    if (error == 0 && ::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        error = errno;
    if (error != 0)
        return nothingAtTheName(error) ? Standing{} : Standing{true, error};
    if (S_ISDIR(status.st_mode))
        return {true, EISDIR};
    if (!S_ISREG(status.st_mode))
        return {true, EINVAL};
    const bool denied =
        FileLockTest().state(platform::toPath(fileName), platform::LockWay::ReadShared) ==
        platform::LockState::Denied;
    return {true, denied ? EACCES : 0};
}

// The file a read of the settings file opens, by the rule its save follows
// (platform::saveTarget): in a folder of this user's, a link at the name
// only where it and the folders on its way are this user's; in another
// user's folder, the name itself, whose link the read then refuses. None
// with errno.
std::optional<std::filesystem::path> readTarget(const QString& fileName) {
    const std::filesystem::path path = platform::toPath(fileName);
    const std::optional<platform::FolderOwner> owner = folderOwnerOf(fileName);
    if (!owner || !owner->caller)
        return path;
    return platform::saveTarget(path);
}

} // namespace

bool MayWriteIniFile(const QString& fileName) {
    if (fileName.isEmpty())
        return true;
    const std::filesystem::path path = platform::toPath(fileName);
    const std::optional<platform::FolderOwner> owner = folderOwnerOf(fileName);
    return owner && owner->caller &&
           FileLockTest().state(path, platform::LockWay::ReadWriteExclusive) !=
               platform::LockState::Denied &&
           platform::canReplaceFile(path);
}

TIniFis::TIniFis(const QString& fileName, bool onlyRead, bool quiet, TIniWait wait)
    : MemIniFile(fileName), FFolder(openFolderOf(fileName)),
      FActing(FFolder.valid() ? platform::fromPath(platform::pathInOpenFolder(
                                    FFolder.get(), platform::toPath(fileName).filename().string()))
                              : fileName),
      FTurn(std::make_unique<SettingsFileTurn>(
          fileName, wait == TIniWait::WhileHeld ? turnWait : std::chrono::milliseconds(0))),
      FOnlyRead(onlyRead), FFormDPI(ScreenPixelsPerInch()), FQuiet(quiet), FWait(wait) {
    if (!FTurn->Held() || !(openKeptInMemory() || loadHoldingLock())) {
        FTurn.reset();
        openFallback();
        return;
    }
    if (FPending) {
        SetStrings(*FPending);
        if (FKept)
            FKeptAtOpening = *FPending;
    }
    // A reader needs the turn only while it loads.
    if (onlyRead)
        FTurn.reset();
    else
        SetEncoding(platform::TextEncoding::Utf16LE);
}

TIniFis::~TIniFis() {
    if (!FOnlyRead && !FFallback) {
        if (FKept)
            keepForRun();
        else
            saveOnDestroy();
    }
    FTurn.reset();
    Clear();
    if (!FKept && FWait == TIniWait::WhileHeld)
        WaitWhileFileLocked(FileName(), triesAfterSaving);
}

bool TIniFis::openKeptInMemory() {
    if (const std::optional<QStringList> saved = UnwritableSettings::savedContent(FileName())) {
        // Kept only for want of the lock at a save: the file is tried again,
        // with what was kept.
        if (!FOnlyRead && UnwritableSettings::unreadableError(FileName()) == 0 &&
            !UnwritableSettings::readInPart(FileName()) && MayWriteIniFile(FileName())) {
            FPending = *saved;
            return false;
        }
        SetStrings(*saved);
        FKept = true;
        FKeptAtOpening = *saved;
        tellNotReadWhole();
        return true;
    }
    if (FOnlyRead || MayWriteIniFile(FActing))
        return false;
    keepFromFile();
    return true;
}

void SetIniLoadFaultHook(std::function<int(const char* step)> hook) {
    loadFaultHook() = std::move(hook);
}

void TIniFis::keepFromFile() {
    // What the user may read of it still counts.
    int error = judgeStanding(FActing).error;
    if (error == 0)
        error = readFile();
    if (error != 0) {
        keepUnreadable(error);
        return;
    }
    FKept = true;
    FKeptAtOpening = GetStrings();
}

int TIniFis::readFile() {
    Clear();
    const std::optional<std::filesystem::path> target = readTarget(FActing);
    if (!target)
        return nothingAtTheName(errno) ? 0 : errno;
    if (const int fault = loadFault("open"))
        return fault;
    const std::optional<platform::RegularFile> file =
        platform::RegularFile::open(*target, platform::RegularFile::LastLink::Refuse);
    if (!file)
        return nothingAtTheName(errno) ? 0 : errno;
    if (const int fault = loadFault("read"))
        return fault;
    const std::optional<platform::FileContent> content = platform::readBounded(*file);
    if (!content)
        return errno != 0 ? errno : EIO;
    if (!LoadFromBytes(QByteArray(content->block.get(), qsizetype(content->size))))
        keepReadInPart();
    return 0;
}

void TIniFis::keepUnreadable(int error) {
    Clear();
    FKept = true;
    FKeptAtOpening = GetStrings();
    UnwritableSettings::keepUnreadable(FileName(), error);
    tellNotReadWhole();
}

void TIniFis::keepReadInPart() {
    FKept = true;
    FKeptAtOpening = GetStrings();
    UnwritableSettings::keepReadInPart(FileName(), FKeptAtOpening);
    tellNotReadWhole();
}

void TIniFis::tellNotReadWhole() const {
    const int error = UnwritableSettings::unreadableError(FileName());
    if (FQuiet || (error == 0 && !UnwritableSettings::readInPart(FileName())) ||
        !UnwritableSettings::firstNotice(FileName(), UnwritableSettings::Notice::CannotOpen))
        return;
    // The notice says too that the choices are kept for the task only.
    UnwritableSettings::firstNotice(FileName(), UnwritableSettings::Notice::KeptForRun);
    const QString file = FillPlaceholder(
        error != 0 ? FisUtilMsg::SettingsUnreadable : FisUtilMsg::SettingsReadInPart,
        QDir::toNativeSeparators(QFileInfo(FileName()).absoluteFilePath()));
    CurrentMessageSink().showError(
        error != 0 ? FillPlaceholder(file, QString::fromLocal8Bit(std::strerror(error))) : file,
        true, true);
}

void TIniFis::keepForRun() {
    const QStringList content = GetStrings();
    if (content == FKeptAtOpening)
        return;
    UnwritableSettings::saveContent(FileName(), content);
    FKeptAtOpening = content;
    if (FQuiet ||
        !UnwritableSettings::firstNotice(FileName(), UnwritableSettings::Notice::KeptForRun))
        return;
    const QFileInfo file(FileName());
    // Another user's folder: this user may not change anything there.
    const std::optional<platform::FolderOwner> owner = folderOwnerOf(FileName());
    const bool othersFolder = owner && !owner->caller;
    QString text =
        FillPlaceholder(FillPlaceholder(othersFolder ? FisUtilMsg::SettingsInAnotherUsersFolder
                                                     : FisUtilMsg::SettingsKeptForRun,
                                        file.fileName()),
                        QDir::toNativeSeparators(file.absolutePath()));
    if (othersFolder)
        text =
            FillPlaceholder(text, QString::fromStdString(platform::userDescription(owner->user)));
    CurrentMessageSink().showInfo(text, true);
}

bool TIniFis::loadHoldingLock() {
    WaitWhileFileLocked(FileName(), FWait == TIniWait::WhileHeld ? IniOpeningTries : 0);
    const Standing standing = judgeStanding(FActing);
    if (standing.error != 0) {
        keepUnreadable(standing.error);
        return true;
    }
    if (!standing.present)
        return true;
    if (IsFileLocked(FileName(), settingsLoadingWay(FOnlyRead)))
        return false;
    platform::LockFileTaking outcome;
    const auto lock = platform::HeldFileLock::acquire(platform::toPath(FActing),
                                                      settingsLoadingWay(FOnlyRead), &outcome);
    if (!lock) {
        if (outcome.state == platform::LockFileState::Held ||
            IsFileLocked(FileName(), settingsLoadingWay(FOnlyRead)))
            return false;
        // A file the user may use where no lock can be had: a folder that
        // takes no lock file, something else at the lock file's name, a file
        // system without these locks. It is read, never changed.
        logWithoutLock(FileName(), outcome);
        if (!FOnlyRead) {
            keepFromFile();
            return true;
        }
    }
    if (const int error = readFile())
        keepUnreadable(error);
    return true;
}

void TIniFis::openFallback() {
    Clear();
    FFallback = true;
    SetEncoding(platform::TextEncoding::Utf16LE);
    if (FQuiet)
        return;
    CurrentMessageSink().showError(FillPlaceholder(FisUtilMsg::CannotOpen, FileName()), true, true);
}

bool TIniFis::Save() {
    if (FOnlyRead || FFallback)
        return false;
    FOnlyRead = true;
    if (!FKept)
        return saveOnDestroy();
    keepForRun();
    return false;
}

bool TIniFis::saveOnDestroy() {
    const QString& fileName = FileName();
    std::unique_ptr<platform::HeldFileLock> lock;
    platform::LockFileTaking outcome;
    for (;;) {
        if (FQuiet ? IsFileLocked(fileName, platform::LockWay::ReadWriteExclusive)
                   : !CheckFileAccessRetry(fileName, foOverwrite, false))
            return false;
        lock = platform::HeldFileLock::acquire(platform::toPath(FActing),
                                               platform::LockWay::ReadWriteExclusive, &outcome);
        // Without the lock only because another copy took the file meanwhile:
        // ask again.
        if (lock || outcome.state != platform::LockFileState::Held)
            break;
    }
    if (!lock) {
        // Never saved without the lock: what was to be saved stays for the run.
        logWithoutLock(fileName, outcome);
        FKept = true;
        keepForRun();
        return false;
    }
    if (UpdateFile(FActing)) {
        if (FPending)
            UnwritableSettings::forgetSaved(fileName);
        return true;
    }
    if (!FQuiet)
        CurrentMessageSink().showCannotSave(fileName);
    return false;
}

QString TIniFis::ReadStringRestoreCtrlChar(const QString& section, const QString& ident,
                                           const QString& def) const {
    return UnescapeCtrlChars(ReadString(section, ident, def));
}

void TIniFis::WriteStringReplaceCtrlChar(const QString& section, const QString& ident,
                                         const QString& value) {
    WriteString(section, ident, EscapeCtrlChars(value));
}

QString TIniFis::ReadStringGhili(const QString& section, const QString& ident,
                                 const QString& def) const {
    return UnquoteText(ReadString(section, ident, def));
}

void TIniFis::WriteStringGhili(const QString& section, const QString& ident, const QString& value) {
    WriteString(section, ident, QuoteText(value));
}

QChar TIniFis::ReadChar(const QString& section, const QString& name, QChar def) const {
    if (!ValueExists(section, name))
        return def;
    const QString value = ReadString(section, name, QString());
    return value.isEmpty() ? QChar() : value[0];
}

void TIniFis::WriteChar(const QString& section, const QString& name, QChar value) {
    WriteString(section, name, value.isNull() ? QString() : QString(value));
}

int TIniFis::ReadIntegerI(const QString& section, const QString& name, int def, int valueMin,
                          int valueMax) const {
    const int value = ReadInteger(section, name, def);
    return value < valueMin || value > valueMax ? def : value;
}

double TIniFis::ReadExtended(const QString& section, const QString& name, double def) const {
    SetPointDecimalSeparator();
    return MemIniFile::ReadFloat(section, name, def);
}

void TIniFis::WriteExtended(const QString& section, const QString& name, double value) {
    SetPointDecimalSeparator();
    MemIniFile::WriteFloat(section, name, value);
}

double TIniFis::ReadFloat(const QString& section, const QString& name, double def) const {
    return ReadExtended(section, name, def);
}

void TIniFis::WriteFloat(const QString& section, const QString& name, double value) {
    WriteExtended(section, name, value);
}

int TIniFis::ReadIntegerScaled(const QString& section, const QString& name, int def, int numerator,
                               int denominator) const {
    return MulDiv(ReadInteger(section, name, def), numerator, denominator);
}

void TIniFis::ChangeIntegerScale(const QString& section, const QString& name, int numerator,
                                 int denominator) {
    const int value = ReadInteger(section, name, 0);
    if (value > 0)
        WriteInteger(section, name, MulDiv(value, numerator, denominator));
}

void TIniFis::ChangeIntegerScale(const QString& section, const QString& baseName, int fromIndex,
                                 int toIndex, int numerator, int denominator) {
    for (qint64 i = fromIndex; i <= toIndex; ++i)
        ChangeIntegerScale(section, baseName + QString::number(i), numerator, denominator);
}
