/*
 * Turns numbers, points, strings and layer names into LISP source text. The fixed-decimal points
 * go through LspReal, so their coordinates are trimmed as single reals are.
 */
#include "EntMakeValues.h"

#include "FctStrNumbers.h"
#include "FisLay.h"

QString LspReal(double value, int decimals) {
    return FloatToTextFixed(value, 0, decimals);
}

QString LspPointGen(double x, double y) {
    return QStringLiteral("(list ") + FloatToTextZero(x) + u' ' + FloatToTextZero(y) + u')';
}

QString LspPoint2D(double x, double y, int decimals) {
    return QStringLiteral("(list ") + LspReal(x, decimals) + u' ' + LspReal(y, decimals) + u')';
}

QString LspPoint3D(double x, double y, double z, int decimals) {
    return QStringLiteral("(list ") + LspReal(x, decimals) + u' ' + LspReal(y, decimals) + u' ' +
           LspReal(z, decimals) + u')';
}

QString LspString(const QString& value) {
    QString text;
    text.reserve(value.size() + 2);
    AppendLspString(text, value);
    return text;
}

QString LspLayerString(const QString& layer) {
    return u'"' + NormalizeLayerName(layer) + u'"';
}

// A value such as (strcat A B) stays unquoted so that LISP evaluates it at run time; quoted, it
// would be taken as a literal name.
QString LspQuoteValue(const QString& value) {
    return IsLspExpression(value) ? value : LspLayerString(value);
}
