#include "UpdatePaths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

std::optional<QString> NormaliseUpdatePath(const QString& path, bool wildcardInLast) {
    QString normal = path;
    normal.replace(u'\\', u'/');
    if (normal.isEmpty() || normal.startsWith(u'/') || normal.contains(u':'))
        return std::nullopt;
    const bool folder = normal.endsWith(u'/');
    QStringList parts = normal.split(u'/');
    if (folder)
        parts.removeLast();
    if (parts.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.isEmpty() || part == u"." || part == u"..")
            return std::nullopt;
        const bool last = i + 1 == parts.size() && !folder;
        if (part.contains(u'*') && !(last && wildcardInLast))
            return std::nullopt;
        for (const QChar c : part)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'?')
                return std::nullopt;
    }
    return normal;
}

QString ProgramBackupName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + QStringLiteral(".bak");
}

bool NoLinkOnTheWay(const QString& folder, const QString& relative) {
    QString path = folder;
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        const QFileInfo info(path);
        if (info.isSymLink())
            return false;
        if (!info.exists())
            return true;
    }
    return true;
}

bool PathPresent(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool RegularFilePresent(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

namespace {

std::function<int(const char*)>& fileStepHook() {
    static std::function<int(const char*)> hook;
    return hook;
}

} // namespace

void SetInstallFileStepHook(std::function<int(const char* change)> hook) {
    fileStepHook() = std::move(hook);
}

int InstallFileStep(const char* change) {
    const int answer = fileStepHook() ? fileStepHook()(change) : 0;
    if (answer != 0)
        errno = answer;
    return answer;
}
