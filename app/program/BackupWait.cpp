#include "BackupWait.h"

#include "FctStrMessages.h"
#include "FileSystem.h"
#include "LangSetup.h"
#include "ProgramLog.h"
#include "QtText.h"

#include <update/InstallJournal.h>
#include <update/InstallLock.h>
#include <update/InstallRefusal.h>
#include <update/UpdatePaths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only a regular file that is not the program itself is a backup.
bool isBackupFile(const struct stat& backup, const QString& exeFile) {
    if (!S_ISREG(backup.st_mode))
        return false;
    const std::optional<struct stat> program = platform::targetStatus(platform::toPath(exeFile));
    return !program || !platform::sameFile(*program, backup);
}

bool isBackup(const QString& backupFile, const QString& exeFile) {
    const std::optional<struct stat> backup = platform::entryStatus(platform::toPath(backupFile));
    return backup && isBackupFile(*backup, exeFile);
}

// The program folder opened once and judged by the update's rule (no other
// user may change it, nor swap it through a folder above it); closed, with
// the reason, where the rule refuses it.
struct JudgedProgramFolder {
    platform::Descriptor fd;
    QString refusal;
};

JudgedProgramFolder openJudgedFolder(const QString& backupFile) {
    const QString path = QFileInfo(backupFile).absolutePath();
    JudgedProgramFolder folder;
    folder.fd = OpenProgramFolder(path);
    if (!folder.fd.valid()) {
        folder.refusal = ProgramFolderNotOpenedText(path, errno);
        return folder;
    }
    const TFolderRefusal refusal = ProgramFolderRefusal(folder.fd.get(), path);
    if (refusal.kind != TInstallRefusal::None) {
        folder.refusal = refusal.text;
        folder.fd = platform::Descriptor();
    }
    return folder;
}

// Deletes the backup under the folder's installation lock, so that an
// installation running meanwhile keeps its own: checked and removed
// through the judged folder's descriptor, never through its path.
void removeUnderLock(int folder, const std::string& name, const QString& exeFile) {
    const std::unique_ptr<TInstallLock> lock = TInstallLock::Take(folder);
    struct stat backup {};
    if (lock && ::fstatat(folder, name.c_str(), &backup, AT_SYMLINK_NOFOLLOW) == 0 &&
        isBackupFile(backup, exeFile))
        ::unlinkat(folder, name.c_str(), 0);
}

} // namespace

bool WaitForBackupRemoval(const QString& backupFile, const QString& exeFile, platform::Clock& clock,
                          QString* whyLeft) {
    const platform::Clock::TimePoint deadline = clock.now() + BackupWaitLimit;
    std::optional<JudgedProgramFolder> folder;
    const std::string name = QFile::encodeName(QFileInfo(backupFile).fileName()).toStdString();
    while (platform::entryStatus(platform::toPath(backupFile))) {
        if (!isBackup(backupFile, exeFile)) {
            qCInfo(lcProgram, "%s is not a backup of the program; left",
                   qUtf8Printable(backupFile));
            return true;
        }
        if (!folder)
            folder = openJudgedFolder(backupFile);
        if (!folder->fd.valid()) {
            qCWarning(lcProgram, "backup file %s is left: %s", qUtf8Printable(backupFile),
                      qUtf8Printable(folder->refusal));
            if (whyLeft != nullptr)
                *whyLeft = folder->refusal;
            return false;
        }
        if (clock.now() >= deadline) {
            qCWarning(
                lcProgram, "backup file %s still exists after %lld s; giving up",
                qUtf8Printable(backupFile),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::seconds>(BackupWaitLimit).count()));
            return false;
        }
        removeUnderLock(folder->fd.get(), name, exeFile);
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
