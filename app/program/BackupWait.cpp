#include "BackupWait.h"

#include "FctStrMessages.h"
#include "LangSetup.h"
#include "ProgramLog.h"

#include <update/InstallLock.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<struct stat> statusOf(const QString& path, bool followLink) {
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLink ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0)
        return std::nullopt;
    return status;
}

// Only a regular file that is not the program itself is a backup.
bool isBackup(const QString& backupFile, const QString& exeFile) {
    const std::optional<struct stat> backup = statusOf(backupFile, false);
    if (!backup || !S_ISREG(backup->st_mode))
        return false;
    const std::optional<struct stat> program = statusOf(exeFile, true);
    return !program || program->st_dev != backup->st_dev || program->st_ino != backup->st_ino;
}

// Deletes the backup under the folder's installation lock, so that an
// installation running meanwhile keeps its own.
void removeUnderLock(const QString& backupFile, const QString& exeFile) {
    const std::unique_ptr<TInstallLock> lock =
        TInstallLock::Take(QFileInfo(backupFile).absolutePath());
    if (lock && isBackup(backupFile, exeFile))
        ::unlink(QFile::encodeName(backupFile).constData());
}

} // namespace

bool WaitForBackupRemoval(const QString& backupFile, const QString& exeFile,
                          platform::Clock& clock) {
    const platform::Clock::TimePoint deadline = clock.now() + BackupWaitLimit;
    while (statusOf(backupFile, false)) {
        if (!isBackup(backupFile, exeFile)) {
            qCInfo(lcProgram, "%s is not a backup of the program; left",
                   qUtf8Printable(backupFile));
            return true;
        }
        if (clock.now() >= deadline) {
            qCWarning(
                lcProgram, "backup file %s still exists after %lld s; giving up",
                qUtf8Printable(backupFile),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::seconds>(BackupWaitLimit).count()));
            return false;
        }
        removeUnderLock(backupFile, exeFile);
        clock.sleepFor(BackupWaitStep);
    }
    return true;
}

QString BackupNotRemovedText(const QString& backupFile) {
    QString text = ProgLangFile().GetLangCapt(LangLineBackupNotRemoved);
    if (text.isEmpty())
        text = QStringLiteral("The backup \u201E...\u201D of the replaced version cannot be "
                              "deleted: delete it by hand.");
    return FillPlaceholder(text, QDir::toNativeSeparators(backupFile));
}
