#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The definition files as they were before the options form changed them:
// those named when it opened (band table, codes, layers), and each one a
// model load or the default values overwrote later, remembered just before.
// Cancel puts back every one that changed.
class TCfgDefinitionBackups {
public:
    // Remembers the file's bytes unless it is remembered already; a name
    // whose file does not exist is passed over (nothing to put back).
    void Remember(const QString& fileName);
    bool IsRemembered(const QString& fileName) const;
    // Rewrites every remembered file whose bytes differ from its backup,
    // through a temporary file; the files that could not be written.
    QStringList RestoreChanged() const;

private:
    static QString Key(const QString& fileName);
    QMap<QString, QByteArray> FBytes;
};
