/*
 * Keeps backslash pairs whole where LISP string text ends or is cut, going by whether a run's
 * length is odd.
 */
#include "LispStringBackslashes.h"

namespace {

constexpr QChar backslash = u'\\';

bool IsOdd(qsizetype n) {
    return n % 2 != 0;
}

} // namespace

QString EscapeQuotesInLispString(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 8);
    AppendEscapedQuotes(escaped, text);
    return escaped;
}

QString EvenTrailingBackslashes(const QString& text) {
    qsizetype run = 0;
    while (run < text.size() && text[text.size() - 1 - run] == backslash) {
        ++run;
    }
    // An odd run would escape the quote that closes the literal.
    return IsOdd(run) ? text + backslash : text;
}

qsizetype LispStringPieceLength(const QString& text, qsizetype maxLength) {
    if (text.size() <= maxLength || text[maxLength - 1] != backslash) {
        return qMin(text.size(), maxLength);
    }
    qsizetype runStart = maxLength - 1;
    while (runStart > 0 && text[runStart - 1] == backslash) {
        --runStart;
    }
    const bool insideRun = text[maxLength] == backslash;
    if (!insideRun && !IsOdd(maxLength - runStart)) {
        return maxLength;
    }
    // The whole run moves to the next piece: abc\n at a limit of 4 is cut at 3.
    if (runStart > 0) {
        return runStart;
    }
    // Backslashes fill the piece, so it ends between pairs: a limit of 5 gives 4.
    return IsOdd(maxLength) ? maxLength - 1 : maxLength;
}
