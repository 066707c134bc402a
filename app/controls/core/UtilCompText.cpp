/*
 * Cleans, searches and normalises short texts, each routine working on its arguments alone and
 * returning a new value. The normalisers map any input to an accepted form, falling back to a
 * default where the text does not fit. FoldToAscii walks the text by UTF-16 units and asks
 * BaseLetter for each one that is not ASCII.
 */
#include "UtilCompText.h"

#include "CadColors.h"
#include "UtilCompNumbers.h"

#include <algorithm>
#include <array>

QString TrimBlanks(const QString& Text) {
    return TrimSpaces(Text);
}

QString KeepDigitsOnly(const QString& Text) {
    QString result = Text;
    result.removeIf([](QChar ch) { return !ch.isDigit(); });
    return result;
}

int CountSubText(const QString& SubText, const QString& Text) {
    // An empty SubText would be found at the same place for ever, since the search advances by its
    // length. With "aa" in "aaaa" the steps are 0 and 2, so the count is 2.
    if (SubText.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype at = Text.indexOf(SubText); at >= 0;
         at = Text.indexOf(SubText, at + SubText.size()))
        ++count;
    return count;
}

QString TextBeforeSep(const QString& Text, const QString& Sep) {
    const qsizetype at = Sep.isEmpty() ? -1 : Text.indexOf(Sep);
    return at < 0 ? Text : Text.left(at);
}

QString FirstWord(const QString& Text) {
    static const std::array<QString, 4> separators{QStringLiteral(" "), QStringLiteral(","),
                                                   QStringLiteral(";"), QStringLiteral("\r\n")};
    // Starting from the full length makes a text without a usable separator come back whole. "A,
    // B" has "," at 1 and " " at 2 and gives "A"; "Wall," has its only separator last and stays
    // "Wall,".
    qsizetype first = Text.size();
    for (const QString& separator : separators) {
        const qsizetype at = Text.indexOf(separator);
        // 0-based: "before the last position" is below size - 1.
        if (at >= 0 && at < Text.size() - 1)
            first = std::min(first, at);
    }
    return Text.left(first);
}

bool HasDecimalPoint(const QString& Text) {
    return Text.contains(u'.');
}

bool CharInText(QChar Ch, const QString& Text) {
    return Text.contains(Ch);
}

bool TextInArray(const TStringsArray& Values, const QString& Text) {
    return Values.contains(Text);
}

QChar LowerCaseAsciiChar(QChar Ch) {
    return (Ch >= u'A' && Ch <= u'Z') ? QChar(Ch.unicode() + 32) : Ch;
}

QString NormalizeCadColorText(const QString& Text) {
    if (std::find(CadColorNames.begin(), CadColorNames.end(), Text) != CadColorNames.end())
        return Text;
    // The fallback 7 also serves numbers out of range: "300" gives CadColorNames[6], "3" gives
    // CadColorNames[2] and "12" stays "12".
    const int color = TextToIntInRange(Text, 1, 255, 7);
    return color <= 7 ? CadColorNames[color - 1] : QString::number(color);
}

QString NormalizeYesNoText(const QString& Text) {
    return Text == u"Y" ? QStringLiteral("Y") : QStringLiteral("N");
}

QString MakeLayerNameText(const QString& Text) {
    QString name = TrimBlanks(Text);
    for (QChar& ch : name) {
        switch (ch.unicode()) {
        case u'"':
        case u'`':
            ch = u'\'';
            break;
        case u'*':
            ch = u'\u00B7';
            break;
        case u',':
        case u';':
            ch = u'\u00B8';
            break;
        case u'/':
        case u'=':
        case u'?':
        case u'\\':
            ch = u'_';
            break;
        case u':':
            ch = u'-';
            break;
        case u'<':
            ch = u'\u00AB';
            break;
        case u'>':
            ch = u'\u00BB';
            break;
        case u'|':
            ch = u'\u00A6';
            break;
        default:
            break;
        }
    }
    constexpr qsizetype maxLayerNameLength = 31;
    // Each replacement above is one character for one, so cutting to length can come last without
    // changing which characters are kept.
    name.truncate(maxLayerNameLength);
    return name;
}

QString MakePointCodeText(const QString& Text) {
    return MakeSafeName(Text);
}

namespace {

// The ASCII letter a character decomposes to canonically, or 0.
char BaseLetter(QChar ch) {
    switch (ch.unicode()) {
    case u'\u0218':
        return 'S';
    case u'\u0219':
        return 's';
    case u'\u021A':
        return 'T';
    case u'\u021B':
        return 't';
    default:
        break;
    }
    // Canonical decompositions put the base character first; it may itself
    // decompose further (a letter with two marks).
    while (ch.decompositionTag() == QChar::Canonical) {
        const QString parts = ch.decomposition();
        if (parts.isEmpty())
            break;
        // Going on with the first character strips one mark a turn: U+1EBF gives ê, then e.
        // Compatibility decompositions such as those of ligatures end the loop, so they yield 0.
        ch = parts.front();
    }
    const char16_t code = ch.unicode();
    return ((code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z')) ? char(code) : 0;
}

} // namespace

QByteArray FoldToAscii(const QString& Text) {
    QByteArray result;
    result.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar ch = Text[i];
        if (ch.unicode() < 128) {
            result += char(ch.unicode());
            continue;
        }
        // The low half is skipped here while ch keeps the high half, which has no ASCII base, so
        // the pair gives a single "?". From there on, positions in the result no longer match
        // those in Text.
        if (ch.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate())
            ++i;
        const char letter = BaseLetter(ch);
        result += letter != 0 ? letter : '?';
    }
    return result;
}
