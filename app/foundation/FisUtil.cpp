#include "FisUtil.h"

#include "FctStrEdit.h"

QString DoubleBackslashes(const QString& path) {
    return ReplaceAll(path, QStringLiteral("\\"), QStringLiteral("\\\\"));
}
