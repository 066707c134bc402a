/*
 * Fills message templates through the replace functions of FctStrEdit. FillPlaceholders repeats
 * FillPlaceholder, which takes the first "..." still in the text, so the order of the values
 * decides where they go.
 */
#include "FctStrMessages.h"

#include "FctStrEdit.h"

namespace {

const QString placeholder = QStringLiteral("...");
// Stands in for a skipped placeholder while the values are filled in.
const QString skippedMarker = QStringLiteral("~~~");

} // namespace

QString FillPlaceholder(const QString& templ, const QString& value) {
    return ReplaceFirst(templ, placeholder, value);
}

QString FillPlaceholderIf(const QString& templ, const QString& value) {
    return value.isEmpty() ? templ : FillPlaceholder(templ, value);
}

QString FillAllPlaceholders(const QString& templ, const QString& value) {
    return ReplaceAll(templ, placeholder, value);
}

QString FillPlaceholders(const QString& templ, const TStringsArray& values, bool insertEmpty) {
    QString text = templ;
    bool skipped = false;
    for (const QString& value : values) {
        if (insertEmpty || !value.isEmpty()) {
            text = FillPlaceholder(text, value);
        } else {
            // Hides this placeholder so that the next value goes to the following one: "... of
            // ..." with "" and "5" becomes "~~~ of 5", then "... of 5" at the end.
            text = FillPlaceholder(text, skippedMarker);
            skipped = true;
        }
    }
    return skipped ? ReplaceAll(text, skippedMarker, placeholder) : text;
}

QString EscapeAmpersand(const QString& text) {
    return ReplaceAll(text, QStringLiteral("&"), QStringLiteral("&&"));
}
