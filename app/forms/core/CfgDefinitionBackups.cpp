/*
 * Holds in memory the bytes that files had when first passed to Remember, keyed by absolute path,
 * and writes them back in RestoreChanged. Remember has to run before the overwrite, since a later
 * call for the same path changes nothing.
 */
#include "CfgDefinitionBackups.h"

#include <SafeSaveFile.h>

#include <QFile>
#include <QFileInfo>

#include <string_view>

QString TCfgDefinitionBackups::Key(const QString& fileName) {
    return QFileInfo(fileName).absoluteFilePath();
}

void TCfgDefinitionBackups::Remember(const QString& fileName) {
    if (fileName.isEmpty() || IsRemembered(fileName))
        return;
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // What a failed read gave is no backup: putting it back would destroy
    // the file.
    if (file.error() == QFileDevice::NoError)
        FBytes.insert(Key(fileName), bytes);
}

bool TCfgDefinitionBackups::IsRemembered(const QString& fileName) const {
    return FBytes.contains(Key(fileName));
}

QStringList TCfgDefinitionBackups::RestoreChanged() const {
    QStringList failed;
    for (auto it = FBytes.cbegin(); it != FBytes.cend(); ++it) {
        QFile file(it.key());
        // A file that has vanished or no longer opens counts as changed and is written again; one
        // with equal bytes is left untouched.
        if (file.open(QIODevice::ReadOnly) && file.readAll() == it.value())
            continue;
        file.close();
        const QByteArray& bytes = it.value();
        if (!SaveFileContent(it.key(),
                             std::string_view(bytes.constData(), std::size_t(bytes.size()))))
            failed << it.key();
    }
    return failed;
}
