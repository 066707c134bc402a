#include "FisUtil.h"

#include "ProgramPaths.h"

#include <QFileInfo>

namespace {

QStringList& tempCopies() {
    static QStringList names;
    return names;
}

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.absoluteFilePath() == second.absoluteFilePath())
        return true;
    return first.exists() && second.exists() &&
           first.canonicalFilePath() == second.canonicalFilePath();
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
    if (sameFile(name, fileName))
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
