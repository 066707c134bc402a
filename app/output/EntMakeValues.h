#pragma once

#include "LispStringBackslashes.h"

#include <QString>
#include <QStringView>

// How values are written into the LISP texts of the drawing program: numbers,
// points, booleans, strings and layer values.

// The LISP text of a boolean: "nil" and "T".
inline const QString LspBoolText[2] = {QStringLiteral("nil"), QStringLiteral("T")};

// Decimals of the reals in command calls and variable settings.
inline constexpr int LspRealDecimals = 9;

// Fixed notation with `decimals` decimals, trailing zeros trimmed down to one
// decimal (12 gives "12.0", 2.50 gives "2.5").
QString LspReal(double value, int decimals = LspRealDecimals);
// "(list X Y)" with both values in general form, zero written "0.0".
QString LspPointGen(double x, double y);
// "(list X Y)" with `decimals` decimals.
QString LspPoint2D(double x, double y, int decimals);
// "(list X Y Z)" with `decimals` decimals.
QString LspPoint3D(double x, double y, double z, int decimals);

// A LISP string literal of the value: between double quotes, every backslash
// and every double quote preceded by a backslash, so that the reader gives the
// value back whatever it holds.
QString LspString(const QString& value);
// Appends LspString(value) to `text` (a QString or an array of QChar).
template <typename Text> void AppendLspString(Text& text, QStringView value) {
    text.append(QChar(u'"'));
    if (!HasQuoteOrBackslash(value)) {
        text.append(value.data(), value.size());
    } else {
        for (const QChar c : value) {
            if (c == u'\\' || c == u'"') {
                text.append(QChar(u'\\'));
            }
            text.append(c);
        }
    }
    text.append(QChar(u'"'));
}

// A layer name as a LISP string literal: the name made a valid layer name
// first (NormalizeLayerName), which leaves nothing to escape.
QString LspLayerString(const QString& layer);
// True when the value is a LISP expression: its first character is "(" and
// its last is ")".
inline bool IsLspExpression(const QString& value) {
    return value.size() > 1 && value.front() == u'(' && value.back() == u')';
}
// The value of a layer group: a LISP expression unchanged, any other value as
// LspLayerString.
QString LspQuoteValue(const QString& value);
