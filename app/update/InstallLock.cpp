#include "InstallLock.h"

#include "FileSystem.h"
#include "FolderWriters.h"
#include "OpenFileLock.h"
#include "RuntimeFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int maxAttempts = 8;
constexpr mode_t lockMode = 0600;
constexpr int openFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// The user's lock file that no one else may open: a regular file of the
// user's with no other name and mode 0600.
bool isPrivateLockFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1 &&
           (status.st_mode & 07777) == lockMode;
}

// The entry `name` of the open folder is still the file open as fd.
bool namesHeldFile(int folder, const char* name, int fd) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           platform::sameFile(opened, named);
}

std::string earlierLockName(const struct stat& program) {
    return "update-" + std::to_string(program.st_dev) + '-' + std::to_string(program.st_ino) +
           ".lock";
}

// Takes the lock on the file `name` of the program folder, made when
// missing; anything else at the name (a folder, a link, a file of another
// mode) is removed first. -1 with the refusal when it cannot.
int lockFileIn(int folder, TInstallLock::Refusal* refusal, int* error) {
    *refusal = TInstallLock::Refusal::Held;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const int fd = ::openat(folder, InstallLockName, openFlags | O_CREAT, lockMode);
        if (fd < 0) {
            if (errno != ELOOP && errno != EISDIR && errno != EACCES && errno != ENXIO) {
                *refusal = TInstallLock::Refusal::Failed;
                *error = errno;
                return -1;
            }
            // Not a file the user may open as a lock: it goes, and the lock
            // is made anew. What the user cannot remove (left by another
            // user while the folder was open to others) stops the lock.
            if (!platform::removeEntryAt(folder, InstallLockName)) {
                *refusal = TInstallLock::Refusal::Failed;
                *error = errno;
                return -1;
            }
            continue;
        }
        struct stat opened {};
        // One the umask made narrower is widened to the lock's own mode.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            (opened.st_mode & 07777) != lockMode && (opened.st_mode & 077) == 0 &&
            ::fchmod(fd, lockMode) == 0)
            ::fstat(fd, &opened);
        if (!isPrivateLockFile(opened)) {
            ::close(fd);
            if (::unlinkat(folder, InstallLockName, 0) != 0 && errno != ENOENT) {
                *refusal = TInstallLock::Refusal::Failed;
                *error = errno;
                return -1;
            }
            continue;
        }
        switch (platform::lockWholeFile(fd, F_WRLCK)) {
        case platform::WholeFileLock::Taken:
            break;
        case platform::WholeFileLock::Held:
            ::close(fd);
            return -1;
        case platform::WholeFileLock::Unavailable:
            *refusal = TInstallLock::Refusal::Failed;
            *error = errno;
            ::close(fd);
            return -1;
        }
        // The holder before removed the file it held: lock the new one.
        if (namesHeldFile(folder, InstallLockName, fd))
            return fd;
        ::close(fd);
    }
    return -1;
}

// Takes the lock an earlier version's installer keeps in the runtime folder
// for the program folder, where one exists there: the open folder and file,
// to hold. False when another holder has it; true with -1 for the file when
// there is none to take.
bool takeEarlierLock(const std::filesystem::path& runtime, const std::string& name, int* folderFd,
                     int* fileFd) {
    *fileFd = -1;
    const int folder = ::open(runtime.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return true;
    const int fd = ::openat(folder, name.c_str(), openFlags);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        if (fd >= 0)
            ::close(fd);
        ::close(folder);
        return true;
    }
    // No file system lock there: nobody can be holding it either.
    const platform::WholeFileLock lock = platform::lockWholeFile(fd, F_WRLCK);
    if (lock == platform::WholeFileLock::Taken) {
        *folderFd = folder;
        *fileFd = fd;
        return true;
    }
    ::close(fd);
    ::close(folder);
    return lock != platform::WholeFileLock::Held;
}

} // namespace

std::unique_ptr<TInstallLock> TInstallLock::Take(const QString& programFolder, Refusal* refusal,
                                                 int* error) {
    Refusal ignoredRefusal = Refusal::None;
    int ignoredError = 0;
    Refusal& why = refusal != nullptr ? *refusal : ignoredRefusal;
    int& cause = error != nullptr ? *error : ignoredError;
    cause = 0;
    const int folder = programFolder.isEmpty()
                           ? -1
                           : ::open(QFile::encodeName(programFolder).constData(),
                                    O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat program {};
    if (folder < 0 || ::fstat(folder, &program) != 0) {
        why =
            folder < 0 && errno != ENOENT && errno != ENOTDIR ? Refusal::Failed : Refusal::NoFolder;
        cause = why == Refusal::Failed ? errno : 0;
        if (folder >= 0)
            ::close(folder);
        return nullptr;
    }
    if (!platform::callerAloneMayChange(folder)) {
        why = Refusal::OpenToOthers;
        ::close(folder);
        return nullptr;
    }
    const int fd = lockFileIn(folder, &why, &cause);
    if (fd < 0) {
        ::close(folder);
        return nullptr;
    }
    std::unique_ptr<TInstallLock> lock(new TInstallLock());
    lock->held_.push_back({folder, InstallLockName, fd});
    const std::string earlier = earlierLockName(program);
    for (const std::filesystem::path& runtime : platform::usersRuntimeFolders()) {
        int runtimeFd = -1;
        int earlierFd = -1;
        if (!takeEarlierLock(runtime, earlier, &runtimeFd, &earlierFd)) {
            why = Refusal::Held;
            return nullptr;
        }
        if (earlierFd >= 0)
            lock->held_.push_back({runtimeFd, earlier, earlierFd});
    }
    why = Refusal::None;
    return lock;
}

TInstallLock::~TInstallLock() {
    for (const HeldFile& held : held_) {
        // The holder removes the lock file; a waiting locker notices the
        // unlinked file and makes a new one.
        if (namesHeldFile(held.folder, held.name.c_str(), held.file))
            ::unlinkat(held.folder, held.name.c_str(), 0);
        ::close(held.file);
        ::close(held.folder);
    }
}

QString InstallLockRefusalText(TInstallLock::Refusal refusal, int error) {
    switch (refusal) {
    case TInstallLock::Refusal::None:
    case TInstallLock::Refusal::SubfolderOpenToOthers:
    case TInstallLock::Refusal::NotWritable:
        break;
    case TInstallLock::Refusal::Held:
        return QStringLiteral("another installation in the folder, or a start recovering it, "
                              "holds its installation lock");
    case TInstallLock::Refusal::NoFolder:
        return QStringLiteral("the program folder does not exist");
    case TInstallLock::Refusal::OpenToOthers:
        return QStringLiteral("other users may change the program folder, so no installation "
                              "lock holds there");
    case TInstallLock::Refusal::Failed:
        return QStringLiteral("the installation lock ") + QString::fromLatin1(InstallLockName) +
               QStringLiteral(" cannot be taken in the program folder") +
               (error != 0 ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))
                           : QString());
    }
    return {};
}
