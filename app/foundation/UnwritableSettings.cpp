#include "UnwritableSettings.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <mutex>

namespace UnwritableSettings {

namespace {

struct Files {
    std::mutex mutex;
    QHash<QString, QStringList> saved;
    QSet<QString> noticed;
};

Files& files() {
    static Files all;
    return all;
}

QString keyOf(const QString& fileName) {
    return QFileInfo(fileName).absoluteFilePath();
}

} // namespace

std::optional<QStringList> savedContent(const QString& fileName) {
    Files& all = files();
    const std::lock_guard lock(all.mutex);
    const auto found = all.saved.constFind(keyOf(fileName));
    if (found == all.saved.constEnd())
        return std::nullopt;
    return *found;
}

void saveContent(const QString& fileName, const QStringList& lines) {
    Files& all = files();
    const std::lock_guard lock(all.mutex);
    all.saved.insert(keyOf(fileName), lines);
}

bool firstNotice(const QString& fileName) {
    Files& all = files();
    const std::lock_guard lock(all.mutex);
    const QString key = keyOf(fileName);
    if (all.noticed.contains(key))
        return false;
    all.noticed.insert(key);
    return true;
}

} // namespace UnwritableSettings
