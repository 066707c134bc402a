#include "InstallLock.h"

#include "FileSystem.h"
#include "OpenFileLock.h"
#include "QtText.h"
#include "RegularFile.h"
#include "RuntimeFolder.h"

#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcLock, "sorvan.update.lock")

constexpr int maxAttempts = 8;
constexpr int openFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
const char* const LockName = ".update.lock";

std::function<std::optional<std::string>(std::optional<std::string>)>& lockTableHook() {
    static std::function<std::optional<std::string>(std::optional<std::string>)> hook;
    return hook;
}

bool ownPrivateFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

std::optional<std::string> lockTable() {
    constexpr std::size_t MaxTableBytes = std::size_t(64) << 20;
    std::optional<std::string> read = platform::readRegularFile("/proc/locks", MaxTableBytes);
    return lockTableHook() ? lockTableHook()(std::move(read)) : read;
}

// Whether someone holds a lock on the file of this inode right now, from the
// system's table of locks (so that a file the user may not open is never
// opened); none when the table cannot be read. Each line names the file as
// "MAJOR:MINOR:INODE"; only the inode is compared.
std::optional<bool> lockedNow(ino_t inode) {
    const std::optional<std::string> table = lockTable();
    if (!table)
        return std::nullopt;
    std::istringstream lines(*table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string field;
        while (fields >> field) {
            const std::size_t first = field.find(':');
            const std::size_t last = field.rfind(':');
            if (first == std::string::npos || first == last)
                continue;
            std::uint64_t number = 0;
            const char* begin = field.data() + last + 1;
            const char* end = field.data() + field.size();
            const auto [at, error] = std::from_chars(begin, end, number);
            if (error == std::errc() && at == end && begin != end && number == inode)
                return true;
        }
    }
    return false;
}

// Removes what stands at the name relative to the folder, a folder with all
// it holds; a link is removed, never followed.
bool removeEntry(int folder, const char* name) {
    if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    const int fd = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    for (const std::string& child : platform::entryNames(fd))
        ok = removeEntry(fd, child.c_str()) && ok;
    ::close(fd);
    return ok && (::unlinkat(folder, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

// Clears the lock's name of an entry that is not the user's own lock file,
// unless someone holds a lock on it (or the table of locks cannot be read):
// renamed aside, checked again there and removed; put back when someone took
// a lock on it meanwhile. True when the name is free (or was freed by
// someone else meanwhile); an entry renamed aside that cannot be removed
// (another user's folder) is left under its new name.
bool clearForeignEntry(int folder, const struct stat& status) {
    const std::optional<bool> held = lockedNow(status.st_ino);
    if (!held || *held)
        return false;
    std::string aside;
    for (int number = 0;; ++number) {
        aside = std::string(".update-stale-lock-") + std::to_string(::getpid()) + '-' +
                std::to_string(number);
        if (::renameat2(folder, LockName, folder, aside.c_str(), RENAME_NOREPLACE) == 0)
            break;
        if (errno == ENOENT)
            return true;
        if (errno != EEXIST || number >= maxAttempts)
            return false;
    }
    struct stat moved {};
    const bool same = ::fstatat(folder, aside.c_str(), &moved, AT_SYMLINK_NOFOLLOW) == 0 &&
                      platform::sameFile(moved, status);
    const std::optional<bool> heldNow = same ? lockedNow(moved.st_ino) : std::optional<bool>();
    if (!heldNow || *heldNow) {
        // Someone came in between: the entry goes back to its holder.
        ::renameat2(folder, aside.c_str(), folder, LockName, RENAME_NOREPLACE);
        return false;
    }
    if (!removeEntry(folder, aside.c_str()))
        qCWarning(lcLock, "cannot remove %s, which stood at %s; it is left", aside.c_str(),
                  LockName);
    return true;
}

// Takes the lock on the file `name` of the open folder, made with mode 0600
// when it is missing; -1 when another holder has it. Another entry at the
// name is cleared only with `clearForeign` (clearForeignEntry), else refused.
int lockFileIn(int folder, const char* name, bool clearForeign) {
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        int fd = ::openat(folder, name, openFlags | O_CREAT | O_EXCL, 0600);
        if (fd < 0 && errno != EEXIST)
            return -1;
        if (fd < 0) {
            struct stat status {};
            if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (!ownPrivateFile(status)) {
                if (!clearForeign || !clearForeignEntry(folder, status))
                    return -1;
                continue;
            }
            fd = ::openat(folder, name, openFlags);
            if (fd < 0)
                continue;
            struct stat opened {};
            if (::fstat(fd, &opened) != 0 || !ownPrivateFile(opened)) {
                ::close(fd);
                continue;
            }
        }
        if (!platform::setWholeFileLock(fd, F_WRLCK)) {
            ::close(fd);
            return -1;
        }
        struct stat named {};
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 &&
            ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            platform::sameFile(opened, named))
            return fd;
        ::close(fd);
    }
    return -1;
}

} // namespace

std::unique_ptr<TInstallLock> TInstallLock::Take(const QString& programFolder) {
    const std::optional<struct stat> programStatus =
        platform::targetStatus(platform::toPath(programFolder));
    if (!programStatus)
        return nullptr;
    QByteArray folderPath = QFile::encodeName(programFolder);
    QByteArray name = LockName;
    const bool usersOwn = platform::othersMayWrite(*programStatus);
    if (usersOwn) {
        const std::optional<std::filesystem::path> runtime = platform::runtimeFolder();
        if (!runtime)
            return nullptr;
        folderPath = QByteArray::fromStdString(runtime->string());
        name = "update-" + QByteArray::number(quint64(programStatus->st_dev)) + '-' +
               QByteArray::number(quint64(programStatus->st_ino)) + ".lock";
    }
    const int folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return nullptr;
    const int fd = lockFileIn(folder, name.constData(), !usersOwn);
    ::close(folder);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<TInstallLock>(new TInstallLock(fd, folderPath + '/' + name));
}

TInstallLock::~TInstallLock() {
    // The holder removes the lock file; a waiting locker notices the unlinked
    // file and makes a new one.
    if (platform::namesOpenFile(fd_, path_.constData()))
        ::unlink(path_.constData());
    ::close(fd_);
}

void SetLockTableHook(
    std::function<std::optional<std::string>(std::optional<std::string> table)> hook) {
    lockTableHook() = std::move(hook);
}
