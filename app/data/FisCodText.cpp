/*
 * Cuts a code text into its point codes. SplitCodes trims the ends with TrimCodeText, then turns
 * the separators into dashes with NormalizeCodeSeparators. CodTextHasCode puts the wanted code
 * through the same two steps, so both sides compare alike.
 */
#include "FisCod.h"

#include "FctStrEdit.h"

namespace {

bool IsCodeSeparator(QChar c) {
    return c == u' ' || c == u',' || c == u'-' || c == u';' || c == u'_';
}

} // namespace

QString TrimCodeText(const QString& text) {
    const QString trimmed = TrimSpaces(text);
    qsizetype begin = 0;
    qsizetype end = trimmed.size();
    // Stopping at one character makes "--" end as "-" rather than as an empty text.
    while (end - begin > 1 && IsCodeSeparator(trimmed[begin]))
        ++begin;
    while (end - begin > 1 && IsCodeSeparator(trimmed[end - 1]))
        --end;
    return TrimSpaces(trimmed.mid(begin, end - begin));
}

QString NormalizeCodeSeparators(const QString& text) {
    QString normalized = TrimSpaces(text);
    for (QChar& c : normalized) {
        if (c == u' ' || c == u',' || c == u';' || c == u'_')
            c = u'-';
    }
    return normalized;
}

int SplitCodes(const QString& text, QStringList& codes) {
    codes.clear();
    const QString normalized = NormalizeCodeSeparators(TrimCodeText(text));
    // "K1,,B3" arrives as "K1--B3" and still gives two codes.
    for (const QStringView piece : QStringView(normalized).split(u'-', Qt::SkipEmptyParts)) {
        if (codes.size() == TCodTable::MaxCodesInText)
            break;
        codes.append(piece.toString());
    }
    return int(codes.size());
}

bool CodTextHasCode(const QString& code, const QString& codeText) {
    const QString wanted = NormalizeCodeSeparators(TrimCodeText(code));
    if (wanted.isEmpty())
        return false;
    QStringList codes;
    SplitCodes(codeText, codes);
    // A wanted text with an inner separator, such as "K1 B3", matches no single code.
    return codes.contains(wanted);
}
