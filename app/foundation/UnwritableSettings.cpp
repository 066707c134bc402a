/*
 * Keeps per-file records for the run in one process-wide store: saved lines, read errors,
 * partial-read marks and notices given. Each public function holds the store's mutex while it
 * looks the file up by absolute path, so calls may come from several threads. The mutex is not
 * recursive, so none of these functions may call another while holding it.
 */
#include "UnwritableSettings.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <array>
#include <cstddef>
#include <mutex>

namespace UnwritableSettings {

namespace {

struct Files {
    std::mutex mutex;
    QHash<QString, QStringList> saved;
    QHash<QString, int> unreadable;
    QSet<QString> readInPart;
    // By notice.
    std::array<QSet<QString>, 2> noticed;
};

Files& files() {
    static Files all;
    return all;
}

// A relative name is resolved against the current directory, so changing that directory changes
// the key. Symbolic links are not resolved: two paths to one file count as two files.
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

void forgetSaved(const QString& fileName) {
    Files& all = files();
    const std::lock_guard lock(all.mutex);
    // Only the content goes; the error, the partial-read mark and the notices stay.
    all.saved.remove(keyOf(fileName));
}

void keepUnreadable(const QString& fileName, int error) {
    Files& all = files();
    const std::lock_guard lock(all.mutex);
    const QString key = keyOf(fileName);
    all.unreadable.insert(key, error);
    // The empty entry makes savedContent return an empty list instead of nullopt.
    if (!all.saved.contains(key))
        all.saved.insert(key, QStringList());
}

int unreadableError(const QString& fileName) {
    Files& all = files();
    const std::lock_guard lock(all.mutex);
    return all.unreadable.value(keyOf(fileName), 0);
}

void keepReadInPart(const QString& fileName, const QStringList& lines) {
    Files& all = files();
    const std::lock_guard lock(all.mutex);
    const QString key = keyOf(fileName);
    all.readInPart.insert(key);
    if (!all.saved.contains(key))
        all.saved.insert(key, lines);
}

bool readInPart(const QString& fileName) {
    Files& all = files();
    const std::lock_guard lock(all.mutex);
    return all.readInPart.contains(keyOf(fileName));
}

bool firstNotice(const QString& fileName, Notice notice) {
    Files& all = files();
    const std::lock_guard lock(all.mutex);
    // The enum value is the index, so a third Notice needs a larger array; at() throws otherwise.
    QSet<QString>& noticed = all.noticed.at(static_cast<std::size_t>(notice));
    const QString key = keyOf(fileName);
    if (noticed.contains(key))
        return false;
    noticed.insert(key);
    return true;
}

} // namespace UnwritableSettings
