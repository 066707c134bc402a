#include "BackupWait.h"

#include "FctStrMessages.h"
#include "FileSystem.h"
#include "LangSetup.h"
#include "ProgramLog.h"
#include "QtText.h"

#include <update/InstallLock.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only a regular file that is not the program itself is a backup.
bool isBackup(const QString& backupFile, const QString& exeFile) {
    const std::optional<struct stat> backup = platform::entryStatus(platform::toPath(backupFile));
    if (!backup || !S_ISREG(backup->st_mode))
        return false;
    const std::optional<struct stat> program = platform::targetStatus(platform::toPath(exeFile));
    return !program || !platform::sameFile(*program, *backup);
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
    while (platform::entryStatus(platform::toPath(backupFile))) {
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
