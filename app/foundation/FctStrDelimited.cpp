#include "FctStrDelimited.h"

#include <QList>

namespace {

const QChar quote(u'"');

// Marks every separator that lies inside a pair of quotes enclosing at least
// one character. Pairs are formed from the first quote on: an opening quote
// and the next quote after it; the next pair opens at the quote after that.
QList<bool> protectedSeparators(const QString& line, QChar sep) {
    QList<bool> isProtected(line.size(), false);
    qsizetype open = line.indexOf(quote);
    while (open >= 0) {
        const qsizetype close = line.indexOf(quote, open + 1);
        if (close < 0) {
            break;
        }
        for (qsizetype i = open + 1; i < close; ++i) {
            isProtected[i] = line[i] == sep;
        }
        open = line.indexOf(quote, close + 1);
    }
    return isProtected;
}

} // namespace

bool DetectListSeparator(const QString& line, QChar preferred, QChar& sep) {
    for (const QChar candidate : {preferred, QChar(u';'), QChar(u',')}) {
        if (line.contains(candidate)) {
            sep = candidate;
            return true;
        }
    }
    sep = preferred;
    return false;
}

int SplitDelimitedLine(const QString& line, QChar sep, TStringsArray& items) {
    if (line.isEmpty()) {
        return 0;
    }
    const QString text = line.endsWith(sep) ? line : line + sep;
    const QList<bool> isProtected = protectedSeparators(text, sep);
    TStringsArray fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == sep && !isProtected[i]) {
            fields.append(UnquoteText(text.mid(start, i - start)));
            start = i + 1;
        }
    }
    items = fields;
    return static_cast<int>(items.size());
}

QString QuoteText(const QString& text) {
    return quote + text + quote;
}

QString UnquoteText(const QString& text) {
    if (text.size() >= 2 && text.startsWith(quote) && text.endsWith(quote)) {
        return text.mid(1, text.size() - 2);
    }
    return text;
}

QString JoinTexts(QChar sep, const TStringsArray& items, bool dropLast) {
    QString text;
    for (const QString& item : items) {
        text += item;
        text += sep;
    }
    if (dropLast && !text.isEmpty()) {
        text.chop(1);
    }
    return text;
}
