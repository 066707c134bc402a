#include "BackupWait.h"

#include "FctStrMessages.h"
#include "LangSetup.h"
#include "ProgramLog.h"

#include <QDir>
#include <QFile>

bool WaitForBackupRemoval(const QString& backupFile, platform::Clock& clock) {
    const platform::Clock::TimePoint deadline = clock.now() + BackupWaitLimit;
    while (QFile::exists(backupFile)) {
        if (clock.now() >= deadline) {
            qCWarning(
                lcProgram, "backup file %s still exists after %lld s; giving up",
                qUtf8Printable(backupFile),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::seconds>(BackupWaitLimit).count()));
            return false;
        }
        QFile::remove(backupFile);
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
