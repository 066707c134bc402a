/*
 * Supplies the names of the first seven palette indexes, in index order.
 */
#include "CadColors.h"

const std::array<QString, 7> CadColorNames{
    QStringLiteral("red"),   QStringLiteral("yellow"), QStringLiteral("green"),
    QStringLiteral("cyan"),  QStringLiteral("blue"),   QStringLiteral("magenta"),
    QStringLiteral("white"),
};
