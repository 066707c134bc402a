#include "SecondName.h"

#include "FileSystem.h"
#include "QtText.h"
#include "UpdatePaths.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// The copy at `to`, through a temporary file beside it; 0 or the error.
int copyFile(const QString& from, const QString& to) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat status {};
    if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(in);
        return EINVAL;
    }
    const QByteArray temporary = QFile::encodeName(to + QStringLiteral(".copy"));
    int error = 0;
    int out = -1;
    if (InstallFileStep("copy") != 0 ||
        (out = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600)) < 0) {
        error = errno;
        ::close(in);
        return error;
    }
    if (InstallFileStep("write") != 0 || !copyBytes(in, out) ||
        ::fchmod(out, status.st_mode & 0777) != 0 || InstallFileStep("fsync") != 0 ||
        ::fsync(out) != 0)
        error = errno;
    ::close(in);
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error == 0 && (InstallFileStep("rename") != 0 ||
                       !platform::renameNoReplace(temporary.toStdString(), platform::toPath(to)) ||
                       !platform::syncFolder(platform::toPath(QFileInfo(to).absolutePath()))))
        error = errno;
    if (error != 0 && InstallFileStep("unlink") == 0)
        ::unlink(temporary.constData());
    return error;
}

} // namespace

QString KeepSecondName(const QString& from, const QString& to) {
    if (InstallFileStep("link") == 0 &&
        ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    const int linkError = errno;
    const QString linkFailed = QStringLiteral("cannot keep a copy of ") + from +
                               QStringLiteral(": the link is refused (") + cause(linkError) + u')';
    if (!linkRefused(linkError))
        return linkFailed;
    const int copyError = copyFile(from, to);
    if (copyError == 0)
        return {};
    return linkFailed + QStringLiteral(" and the copy failed (") + cause(copyError) + u')';
}
