#include "InstallLock.h"

#include "FileSystem.h"
#include "OpenFileLock.h"
#include "QtText.h"
#include "RuntimeFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int maxAttempts = 8;
constexpr int openFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

bool isLockFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

// Takes the lock on the file `name` of the user's private folder, made when
// missing; anything else at the name (a folder, a link the user left there)
// is removed first. -1 when another holder has it.
int lockFileIn(int folder, const char* name, TInstallLock::Refusal* refusal) {
    *refusal = TInstallLock::Refusal::Held;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const int fd = ::openat(folder, name, openFlags | O_CREAT, 0600);
        if (fd < 0) {
            if (errno != ELOOP && errno != EISDIR && errno != EACCES && errno != ENXIO) {
                *refusal = TInstallLock::Refusal::NoLockFile;
                return -1;
            }
            // Not a file the user may open as a lock: it goes, and the lock
            // is made anew.
            platform::removeEntryAt(folder, name);
            continue;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !isLockFile(opened)) {
            ::close(fd);
            ::unlinkat(folder, name, 0);
            continue;
        }
        if (!platform::setWholeFileLock(fd, F_WRLCK)) {
            ::close(fd);
            return -1;
        }
        // The holder before removed the file it held: lock the new one.
        struct stat named {};
        if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            platform::sameFile(opened, named))
            return fd;
        ::close(fd);
    }
    return -1;
}

} // namespace

std::unique_ptr<TInstallLock> TInstallLock::Take(const QString& programFolder, Refusal* refusal) {
    Refusal ignored = Refusal::None;
    Refusal& why = refusal != nullptr ? *refusal : ignored;
    const std::optional<struct stat> programStatus =
        platform::targetStatus(platform::toPath(programFolder));
    if (!programStatus || !S_ISDIR(programStatus->st_mode)) {
        why = Refusal::NoFolder;
        return nullptr;
    }
    const std::optional<std::filesystem::path> runtime = platform::runtimeFolder();
    const int folder =
        runtime ? ::open(runtime->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (folder < 0) {
        why = Refusal::NoRuntimeFolder;
        return nullptr;
    }
    const std::string name = "update-" + std::to_string(programStatus->st_dev) + '-' +
                             std::to_string(programStatus->st_ino) + ".lock";
    const int fd = lockFileIn(folder, name.c_str(), &why);
    ::close(folder);
    if (fd < 0)
        return nullptr;
    why = Refusal::None;
    return std::unique_ptr<TInstallLock>(
        new TInstallLock(fd, QByteArray::fromStdString((*runtime / name).string())));
}

TInstallLock::~TInstallLock() {
    // The holder removes the lock file; a waiting locker notices the unlinked
    // file and makes a new one.
    if (platform::namesOpenFile(fd_, path_.constData()))
        ::unlink(path_.constData());
    ::close(fd_);
}

QString InstallLockRefusalText(TInstallLock::Refusal refusal) {
    switch (refusal) {
    case TInstallLock::Refusal::None:
        break;
    case TInstallLock::Refusal::Held:
        return QStringLiteral("another installation in the folder, or a start recovering it, "
                              "holds its installation lock");
    case TInstallLock::Refusal::NoFolder:
        return QStringLiteral("the program folder does not exist");
    case TInstallLock::Refusal::NoRuntimeFolder:
        return QStringLiteral("the user has no private runtime folder to keep the installation "
                              "lock in ($XDG_RUNTIME_DIR or /tmp/sorvan-UID)");
    case TInstallLock::Refusal::NoLockFile:
        return QStringLiteral("the installation lock cannot be made in the runtime folder");
    }
    return {};
}
