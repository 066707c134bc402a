/*
 * Takes and holds the exclusive installation lock of a program folder, and turns a refusal into
 * text. The path overload opens the folder and hands its descriptor to the other one, which checks
 * the folder, locks the file inside it, then locks any matching file in the user's runtime
 * folders. Both kinds of lock go through platform::takeLockFileAt and differ only in the rule
 * passed. Each lock gained joins one list in the returned object, so they are let go together,
 * also when a later step refuses.
 */
#include "InstallLock.h"

#include "FileSystem.h"
#include "FolderWriters.h"
#include "LockFile.h"
#include "RuntimeFolder.h"
#include "UpdatePaths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t lockMode = 0600;

// The user's lock file that no one else may open: a regular file of the
// user's with no other name and no mode bits beyond 0600.
platform::LockFileRule programFolderRule() {
    platform::LockFileRule rule;
    rule.trusted = [](const struct stat& status) {
        // The mask keeps every permission and special bit outside 0600: 0644 leaves 0044 and
        // fails, while 0600 or 0400 leaves 0 and passes.
        return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1 &&
               (status.st_mode & 07777 & ~lockMode) == 0;
    };
    rule.mode = [](gid_t) { return lockMode; };
    return rule;
}

// An earlier version's lock: any regular file of the user's, never made,
// never replaced.
platform::LockFileRule earlierRule() {
    platform::LockFileRule rule;
    rule.trusted = [](const struct stat& status) {
        return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
    };
    rule.mode = [](gid_t) { return lockMode; };
    // With both switches off, looking for an old lock leaves no new file behind in the runtime
    // folder.
    rule.makeMissing = false;
    rule.replaceUntrusted = false;
    return rule;
}

// Device 2049 and inode 131 give "update-2049-131.lock". The name follows the folder itself, so
// two paths to one folder lead to the same lock.
std::string earlierLockName(const struct stat& program) {
    return "update-" + std::to_string(program.st_dev) + '-' + std::to_string(program.st_ino) +
           ".lock";
}

// Takes the lock an earlier version's installer keeps in the runtime folder
// for the program folder, where one exists there: held, added to `held`.
// False when another holder has it. One that is missing, not the user's,
// or on a file system without locks holds nobody back.
bool takeEarlierLock(const std::filesystem::path& runtime, const std::string& name,
                     std::vector<std::unique_ptr<platform::HeldLockFile>>& held) {
    const platform::Descriptor folder(
        ::open(runtime.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid())
        return true;
    platform::LockFileTaking taking =
        platform::takeLockFileAt(folder.get(), name, F_WRLCK, earlierRule());
    if (taking.state == platform::LockFileState::Taken)
        held.push_back(std::move(taking.held));
    // Only Held stops the caller; Missing, Refused and Failed count as no holder, and add nothing
    // to `held`.
    return taking.state != platform::LockFileState::Held;
}

} // namespace

std::unique_ptr<TInstallLock> TInstallLock::Take(int programFolder, Refusal* refusal, int* error,
                                                 QString* entry) {
    Refusal ignoredRefusal = Refusal::None;
    int ignoredError = 0;
    QString ignoredEntry;
    // From here on the references are valid whether or not the caller passed pointers, so no later
    // line tests for null.
    Refusal& why = refusal != nullptr ? *refusal : ignoredRefusal;
    int& cause = error != nullptr ? *error : ignoredError;
    QString& what = entry != nullptr ? *entry : ignoredEntry;
    // Cleared before the first return, so a refusal without a cause or entry can't show values
    // left from an earlier call.
    cause = 0;
    what.clear();
    struct stat program {};
    if (programFolder < 0 || ::fstat(programFolder, &program) != 0 || !S_ISDIR(program.st_mode)) {
        why = Refusal::NoFolder;
        return nullptr;
    }
    // Comes before the lock is taken, so a folder open to others is refused without a lock file
    // being made in it.
    if (!platform::callerAloneMayChange(programFolder)) {
        why = Refusal::OpenToOthers;
        return nullptr;
    }
    platform::LockFileTaking taking =
        platform::takeLockFileAt(programFolder, InstallLockName, F_WRLCK, programFolderRule());
    switch (taking.state) {
    case platform::LockFileState::Taken:
        break;
    case platform::LockFileState::Held:
        why = Refusal::Held;
        return nullptr;
    case platform::LockFileState::Refused:
        why = Refusal::Failed;
        what = QString::fromStdString(taking.entry);
        // In use by another process: told apart from what nobody holds.
        if (taking.inUse)
            cause = EBUSY;
        return nullptr;
    case platform::LockFileState::Missing:
    case platform::LockFileState::Failed:
    case platform::LockFileState::NotOwner:
        why = Refusal::Failed;
        cause = taking.error;
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<TInstallLock> lock(new TInstallLock());
    lock->held_.push_back(std::move(taking.held));
    const std::string earlier = earlierLockName(program);
    // Returning from inside this loop destroys `lock`, which releases the program folder's lock
    // and any earlier ones already gathered.
    for (const std::filesystem::path& runtime : platform::usersRuntimeFolders()) {
        if (!takeEarlierLock(runtime, earlier, lock->held_)) {
            why = Refusal::Held;
            return nullptr;
        }
    }
    why = Refusal::None;
    return lock;
}

std::unique_ptr<TInstallLock> TInstallLock::Take(const QString& programFolder, Refusal* refusal,
                                                 int* error, QString* entry) {
    const platform::Descriptor folder = OpenProgramFolder(programFolder);
    // ENOENT and ENOTDIR pass through with the invalid descriptor, which the other overload
    // reports as NoFolder; any other error, such as EACCES, becomes Failed with its errno.
    if (!folder.valid() && errno != ENOENT && errno != ENOTDIR) {
        if (refusal != nullptr)
            *refusal = Refusal::Failed;
        if (error != nullptr)
            *error = errno;
        if (entry != nullptr)
            entry->clear();
        return nullptr;
    }
    return Take(folder.get(), refusal, error, entry);
}

// Defined here because the header only forward-declares HeldLockFile, and destroying the list
// needs the complete type.
TInstallLock::~TInstallLock() = default;

QString InstallLockRefusalText(TInstallLock::Refusal refusal, int error, const QString& entry) {
    switch (refusal) {
    // Take sets none of the four refusals after None; they share the enum with other checks and
    // get an empty text.
    case TInstallLock::Refusal::None:
    case TInstallLock::Refusal::SubfolderOpenToOthers:
    case TInstallLock::Refusal::NotWritable:
    case TInstallLock::Refusal::NotOwner:
    case TInstallLock::Refusal::NoExchange:
        break;
    case TInstallLock::Refusal::Held:
        return QStringLiteral("another installation in the folder, or a start recovering it, "
                              "holds its installation lock");
    case TInstallLock::Refusal::NoFolder:
        return QStringLiteral("the program folder does not exist");
    case TInstallLock::Refusal::OpenToOthers:
        return QStringLiteral("other users may change the program folder, so no installation "
                              "lock holds there");
    case TInstallLock::Refusal::Failed: {
        const QString lock = QStringLiteral("the installation lock ") +
                             QString::fromLatin1(InstallLockName) +
                             QStringLiteral(" cannot be taken in the program folder");
        // EBUSY alone is not enough: a system error of that value comes with no entry, and falls
        // through to the strerror text below.
        if (!entry.isEmpty() && error == EBUSY)
            return lock + QStringLiteral(": ") + entry +
                   QStringLiteral(" stands at its name and another process holds it, so it is "
                                  "in use; wait until that process ends and try again");
        if (!entry.isEmpty())
            return lock + QStringLiteral(": ") + entry +
                   QStringLiteral(" stands at its name and is left as it is; remove it and "
                                  "try again");
        return lock + (error != 0
                           ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))
                           : QString());
    }
    }
    return {};
}
