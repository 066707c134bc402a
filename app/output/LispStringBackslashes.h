#pragma once

#include <QString>
#include <QStringView>

// Backslashes inside LISP string literals. In a LISP string a backslash
// escapes the character after it, so an odd run of backslashes in front of the
// closing double quote, or in front of a double quote meant to be escaped,
// would end the string early and let the rest of the text run as code.

// Every double quote preceded by a backslash, and every run of backslashes in
// front of a double quote or at the end made even by one more backslash.
// Other backslashes stay as they are (they are the text's own LISP escapes).
QString EscapeQuotesInLispString(const QString& text);
// True when the text holds a double quote or a backslash, which a LISP
// string literal escapes.
inline bool HasQuoteOrBackslash(QStringView text) {
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            return true;
        }
    }
    return false;
}

// Appends EscapeQuotesInLispString(text) to `escaped` (a QString or an array
// of QChar).
template <typename Text> void AppendEscapedQuotes(Text& escaped, QStringView text) {
    if (!HasQuoteOrBackslash(text)) {
        escaped.append(text.data(), text.size());
        return;
    }
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c == u'\\') {
            ++run;
        } else {
            if (c == u'"') {
                if (run % 2 != 0) {
                    escaped.append(QChar(u'\\'));
                }
                escaped.append(QChar(u'\\'));
            }
            run = 0;
        }
        escaped.append(c);
    }
    if (run % 2 != 0) {
        escaped.append(QChar(u'\\'));
    }
}

// The text with one more backslash when it ends with an odd run of
// backslashes.
QString EvenTrailingBackslashes(const QString& text);

// The length of the first piece when `text`, whose runs of backslashes in
// front of its end are even, is cut into pieces of at most `maxLength` units
// that are each written as a LISP string of their own: `maxLength`, or less so
// that the cut neither falls inside a run of backslashes nor leaves an odd run
// at the end of the piece. Only a run longer than the piece is cut, after an
// even number of its backslashes.
qsizetype LispStringPieceLength(const QString& text, qsizetype maxLength);
