#include "InstallLock.h"

#include "FileSystem.h"
#include "OpenFileLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

namespace {

constexpr int maxAttempts = 8;

bool ownPrivateFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

// Someone holds a lock on the file right now (the system's table of locks,
// so that a file the user may not open is never opened).
bool lockedNow(const struct stat& status) {
    FILE* locks = std::fopen("/proc/locks", "re");
    if (locks == nullptr)
        return false;
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, " %02x:%02x:%llu ", major(status.st_dev),
                  minor(status.st_dev), static_cast<unsigned long long>(status.st_ino));
    char line[512];
    bool held = false;
    while (!held && std::fgets(line, sizeof line, locks) != nullptr)
        held = std::strstr(line, wanted) != nullptr;
    std::fclose(locks);
    return held;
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

} // namespace

std::unique_ptr<TInstallLock> TInstallLock::Take(const QString& programFolder) {
    const QByteArray folderPath = QFile::encodeName(programFolder);
    const QByteArray path =
        QFile::encodeName(QDir(programFolder).filePath(QStringLiteral(".update.lock")));
    constexpr int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        int fd = ::open(path.constData(), flags | O_CREAT | O_EXCL, 0600);
        if (fd < 0 && errno != EEXIST)
            return nullptr;
        if (fd < 0) {
            struct stat status {};
            if (::lstat(path.constData(), &status) != 0)
                continue;
            if (!ownPrivateFile(status)) {
                // Not the user's own: removed unless someone holds it now.
                if (lockedNow(status))
                    return nullptr;
                const int folder =
                    ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                const bool removed = folder >= 0 && removeEntry(folder, ".update.lock");
                if (folder >= 0)
                    ::close(folder);
                if (!removed)
                    return nullptr;
                continue;
            }
            fd = ::open(path.constData(), flags);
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
            return nullptr;
        }
        if (platform::namesOpenFile(fd, path.constData()))
            return std::unique_ptr<TInstallLock>(new TInstallLock(fd, path));
        ::close(fd);
    }
    return nullptr;
}

TInstallLock::~TInstallLock() {
    // The holder removes the lock file; a waiting locker notices the unlinked
    // file and makes a new one.
    if (platform::namesOpenFile(fd_, path_.constData()))
        ::unlink(path_.constData());
    ::close(fd_);
}
