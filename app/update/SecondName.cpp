#include "SecondName.h"

#include "FileSystem.h"
#include "RegularFile.h"
#include "SaveTemporaries.h"
#include "UpdatePaths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString cause(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Errors of a link that a copy may overcome.
bool linkRefused(int error) {
    return error == EPERM || error == EXDEV || error == EMLINK || error == ENOTSUP ||
           error == EOPNOTSUPP || error == EACCES;
}

// Copies the descriptor's bytes to the new file; false on the first error.
bool copyBytes(int in, int out) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, std::size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += put;
        }
    }
}

// The copy at `to`, through a temporary file of a name of its own beside it;
// 0 or the error. The source is opened without waiting, so that a FIFO at
// its name is refused at once instead of holding the installation, and the
// copy takes its mode; it is the process's own.
int copyFile(const TInstallEntry& from, const TInstallEntry& to) {
    const std::optional<platform::RegularFile> in =
        platform::RegularFile::openAt(from.parent.get(), from.name);
    if (!in)
        return errno;
    std::filesystem::path temporary;
    int error = 0;
    int out = -1;
    if (InstallFileStep("copy") != 0 ||
        (out = platform::createTemporaryFor(platform::pathInOpenFolder(to.parent.get(), to.name),
                                            0600, temporary)) < 0)
        return errno;
    const std::string temporaryName = temporary.filename().string();
    if (InstallFileStep("write") != 0 || !copyBytes(in->descriptor(), out) ||
        ::fchmod(out, in->status().st_mode & 0777) != 0 || InstallFileStep("fsync") != 0 ||
        ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error == 0 && (InstallFileStep("place copy") != 0 ||
                       ::renameat2(to.parent.get(), temporaryName.c_str(), to.parent.get(),
                                   to.name.c_str(), RENAME_NOREPLACE) != 0 ||
                       ::fsync(to.parent.get()) != 0))
        error = errno;
    if (error != 0 && InstallFileStep("unlink") == 0)
        ::unlinkat(to.parent.get(), temporaryName.c_str(), 0);
    return error;
}

} // namespace

QString KeepSecondName(const TInstallEntry& from, const TInstallEntry& to,
                       const QString& fromName) {
    if (!from.parent.valid() || !to.parent.valid())
        return QStringLiteral("cannot keep a copy of ") + fromName +
               QStringLiteral(": a folder on its way cannot be opened (") + cause(errno) + u')';
    if (InstallFileStep("link") == 0 &&
        ::linkat(from.parent.get(), from.name.c_str(), to.parent.get(), to.name.c_str(), 0) == 0)
        return {};
    const int linkError = errno;
    const QString linkFailed = QStringLiteral("cannot keep a copy of ") + fromName +
                               QStringLiteral(": the link is refused (") + cause(linkError) + u')';
    if (!linkRefused(linkError))
        return linkFailed;
    const int copyError = copyFile(from, to);
    if (copyError == 0)
        return {};
    return linkFailed + QStringLiteral(" and the copy failed (") + cause(copyError) + u')';
}
