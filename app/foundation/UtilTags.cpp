/*
 * Finds tags by plain text search, without regard to nesting; the list version gathers lines until
 * the closing tag appears and leaves the cutting to GetTagValue.
 */
#include "UtilTags.h"

namespace {

QString openingTag(const QString& tag) {
    return u'<' + tag + u'>';
}

QString closingTag(const QString& tag) {
    return QStringLiteral("</") + tag + u'>';
}

} // namespace

QString GetTagValue(const QString& text, const QString& tag) {
    const QString open = openingTag(tag);
    const qsizetype start = text.indexOf(open);
    const qsizetype end = text.indexOf(closingTag(tag));
    if (start < 0 || end < 0)
        return {};
    // For "<a>OK</a>" and tag "a", start is 0, valueStart 3 and end 5, so two characters are
    // taken.
    const qsizetype valueStart = start + open.size();
    if (end < valueStart)
        return {};
    return text.mid(valueStart, end - valueStart);
}

QString GetTagValueFromList(const QStringList* lines, const QString& tag) {
    if (lines == nullptr)
        return {};
    const QString open = openingTag(tag);
    const QString close = closingTag(tag);
    for (qsizetype i = 0; i < lines->size(); ++i) {
        if (!lines->at(i).contains(open))
            continue;
        if (lines->at(i).contains(close))
            return GetTagValue(lines->at(i), tag);
        QString joined = lines->at(i);
        for (qsizetype j = i + 1; j < lines->size(); ++j) {
            joined += QStringLiteral("\r\n") + lines->at(j);
            if (lines->at(j).contains(close))
                return GetTagValue(joined, tag);
        }
        // The search can stop here: with no closing tag in the lines below, a later opening line
        // could not be closed either.
        return {};
    }
    return {};
}
