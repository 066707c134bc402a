/*
 * Takes a settings file through loading, a change in memory and its replacement. Open() gains the
 * turn inside the process first, then the lock, and leaves the content in the inherited in-memory
 * lines; Save() writes those beside the file and renames the result over it. FLock links the two:
 * it stays set only after a whole load, and Save() refuses without it. FError and FEntry carry the
 * details of a failure to the caller.
 */
#include "MyIniFisChange.h"

#include "FisUtil.h"
#include "MyIniFis.h"

#include <AtomicFile.h>
#include <QtText.h>
#include <RegularFile.h>

#include <QByteArray>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

#include <sys/stat.h>

TIniFileChange::TIniFileChange(const QString& fileName) : MemIniFile(fileName) {}

TIniFileChange::~TIniFileChange() = default;

TIniFileChange::Outcome TIniFileChange::Open() {
    // Each try is counted as 250 ms, so 8 tries would give 2000 ms.
    FTurn = std::make_unique<SettingsFileTurn>(FileName(),
                                               std::chrono::milliseconds(IniOpeningTries * 250));
    if (!FTurn->Held())
        return Outcome::InUse;
    if (!MayWriteIniFile(FileName()))
        return Outcome::NotWritable;
    WaitWhileFileLocked(FileName(), IniOpeningTries);
    platform::LockFileTaking taking;
    FLock = platform::HeldFileLock::acquire(platform::toPath(FileName()),
                                            platform::LockWay::ReadWriteExclusive, &taking);
    if (!FLock) {
        switch (taking.state) {
        case platform::LockFileState::Held:
            return Outcome::InUse;
        case platform::LockFileState::Refused:
            if (taking.inUse)
                return Outcome::InUse;
            FEntry = taking.entry;
            return Outcome::LockRefused;
        case platform::LockFileState::NotOwner:
            FEntry = taking.entry;
            return Outcome::NotOwner;
        case platform::LockFileState::Taken:
        case platform::LockFileState::Missing:
        case platform::LockFileState::Failed:
            break;
        }
        // A failure that reported no error number still gives Error() a nonzero value.
        FError = taking.error != 0 ? taking.error : ENOLCK;
        return Outcome::LockFailed;
    }
    const Outcome loaded = Load();
    // A file that was not read whole is never saved over.
    if (loaded != Outcome::Done)
        FLock.reset();
    return loaded;
}

TIniFileChange::Outcome TIniFileChange::Load() {
    Clear();
    // Only nothing at the name is a file without settings: one that stands
    // but cannot be read whole is never written over.
    const std::optional<platform::RegularFile> file = platform::RegularFile::open(
        platform::toPath(FileName()), platform::RegularFile::LastLink::Follow);
    // errno is read before another call can change it. ENOTDIR counts as missing too: part of the
    // path is no folder, so no file can stand there.
    const bool missing = !file && (errno == ENOENT || errno == ENOTDIR);
    if (!missing) {
        std::optional<platform::FileContent> content;
        if (file)
            content = platform::readBounded(*file);
        if (!content) {
            FError = errno != 0 ? errno : EIO;
            return Outcome::NotRead;
        }
        if (!LoadFromBytes(QByteArray(content->block.get(), qsizetype(content->size)))) {
            FError = EILSEQ;
            return Outcome::ReadInPart;
        }
    }
    // Reached by a loaded file and a missing one alike, so both continue as UTF-16LE.
    SetEncoding(platform::TextEncoding::Utf16LE);
    return Outcome::Done;
}

TIniFileChange::Outcome
TIniFileChange::Save(const std::function<bool(const platform::FileId& temporary)>& beforeRename) {
    if (!FLock)
        return Outcome::NotSaved;
    platform::AtomicFileWriter writer;
    const auto failed = [this](Outcome outcome) {
        FError = errno != 0 ? errno : EIO;
        return outcome;
    };
    // Cleared so that failed() does not report an error left by an earlier call; a step that fails
    // without setting errno gives EIO.
    errno = 0;
    if (!writer.open(platform::toPath(FileName())) ||
        !WriteContent([&writer](std::string_view bytes) { return writer.write(bytes); }))
        return failed(Outcome::NotSaved);
    // The file written, as the writer holds it open: whatever its name
    // holds meanwhile.
    struct stat written {};
    if (::fstat(writer.descriptor(), &written) != 0)
        return failed(Outcome::NotSaved);
    // A rename keeps a file's identity, so this id still fits the file once it stands under
    // FileName().
    const platform::FileId temporary = platform::fileIdOf(written);
    if (!beforeRename(temporary))
        return failed(Outcome::Stopped);
    if (!writer.commit())
        return failed(Outcome::NotSaved);
    return Outcome::Done;
}
