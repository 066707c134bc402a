#include "FisUtil.h"

#include "ProgramPaths.h"

#include <FileSystem.h>
#include <QtText.h>

#include <QFileInfo>

#include <optional>

#include <sys/stat.h>

namespace {

QStringList& tempCopies() {
    static QStringList names;
    return names;
}

// The two names name one file: one path, or two that lead to one file.
bool namesOneFile(const QString& a, const QString& b) {
    if (QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath())
        return true;
    const std::optional<struct stat> first = platform::targetStatus(platform::toPath(a));
    const std::optional<struct stat> second = platform::targetStatus(platform::toPath(b));
    return first && second && platform::sameFile(*first, *second);
}

// The first free "name (n).ext" beside the path.
QString numberedFreeName(const QString& path) {
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype split = dot >= nameStart ? dot : path.size();
    for (int n = 1;; ++n) {
        const QString candidate =
            path.left(split) + QStringLiteral(" (%1)").arg(n) + path.mid(split);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

QString MakeTempCopyName(const QString& fileName, bool unique) {
    const QString folder = GetTempFolder(AddPathDelimiter(ProgramPaths::programFolder()));
    QString name = folder + QFileInfo(fileName).fileName();
    if (unique && IsFileLocked(name, platform::LockWay::ReadWriteExclusive))
        name = MakeUniqueFileName(name);
    // A copy made under the source's own name would overwrite the source, and
    // deleting the copies at the end would delete it.
    if (namesOneFile(name, fileName))
        name = numberedFreeName(name);
    tempCopies().append(name);
    return name;
}

QString GetLastTempCopyName() {
    return tempCopies().isEmpty() ? QString() : tempCopies().last();
}

bool LastTempCopyExists() {
    return !tempCopies().isEmpty() && FileExistsEx(tempCopies().last());
}

void DeleteTempCopies() {
    QStringList existing = tempCopies();
    existing.removeDuplicates();
    existing.removeIf([](const QString& name) { return !QFileInfo::exists(name); });
    DeleteFileList(existing);
    tempCopies().clear();
}
