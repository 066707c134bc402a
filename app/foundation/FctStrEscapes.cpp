/*
 * Converts texts to and from forms that other formats can carry. The literal replacements go
 * through the FctStrEdit functions, while the conversions that decide per character build their
 * result in one pass, so what they insert is not converted again. EscapeLispText combines both: it
 * undoes earlier escapes, starting with UnescapeCtrlChars, and then escapes the plain text once.
 */
#include "FctStrEscapes.h"

#include "FctStrEdit.h"

namespace {

const QChar backslash(u'\\');
const QChar doubleQuote(u'"');

bool isKeptControl(QChar c) {
    return c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

QString EscapeCtrlChars(const QString& text) {
    return ReplaceCharsByTexts(text, u'\t', u'\n', u'\r', QStringLiteral("\\t"),
                               QStringLiteral("\\n"), QStringLiteral("\\r"));
}

QString UnescapeCtrlChars(const QString& text) {
    // Each step puts one control character where two characters stood, so it cannot form a
    // sequence for a later step.
    QString result = ReplaceAll(text, QStringLiteral("\\t"), QStringLiteral("\t"));
    result = ReplaceAll(result, QStringLiteral("\\n"), QStringLiteral("\n"));
    return ReplaceAll(result, QStringLiteral("\\r"), QStringLiteral("\r"));
}

QString EscapeLispText(const QString& text, bool usedToSaveLdata) {
    // Back to the unescaped form first, so that an escaped text stays as it is.
    QString plain = UnescapeCtrlChars(text);
    plain = ReplaceAll(plain, QStringLiteral("\\\\"), QStringLiteral("\\"));
    plain = ReplaceAll(plain, QStringLiteral("\\\""), QStringLiteral("\""));
    plain = ReplaceAll(plain, QStringLiteral("\\;"), QStringLiteral(";"));

    const QString controlPrefix = usedToSaveLdata ? QStringLiteral("\\\\") : QStringLiteral("\\");
    QString escaped;
    escaped.reserve(plain.size() + plain.size() / 8 + 4);
    // A quoted "a;b" becomes \"a\;b\" here; given that result, the steps above restore the plain
    // form first, so it comes out the same.
    for (const QChar c : plain) {
        if (c == backslash || c == doubleQuote || c == u';') {
            escaped += backslash;
            escaped += c;
        } else if (c == u'\t') {
            escaped += controlPrefix + u't';
        } else if (c == u'\n') {
            escaped += controlPrefix + u'n';
        } else if (c == u'\r') {
            escaped += controlPrefix + u'r';
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QString RemoveControlChars(const QString& text) {
    // The copy keeps the argument unchanged. Only units below U+0020 are tested, so U+007F to
    // U+009F stay.
    return QString(text).removeIf([](QChar c) { return c < u' ' && !isKeptControl(c); });
}

QString EncodeUnicodeEscapes(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 128) {
            result += QStringLiteral("\\\\U+");
            // U+00E9 gives "e9", then "E9", padded to "00E9". A character above U+FFFF is two
            // units and gets one escape per surrogate.
            result += QString::number(unit, 16).toUpper().rightJustified(4, u'0');
        } else if (unit >= 32 || isKeptControl(c)) {
            result += c;
        }
    }
    return result;
}

QString EncodeFormField(const QString& value) {
    QString result;
    result.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'"':
            result += QStringLiteral("%22");
            break;
        case u'&':
            result += QStringLiteral("%26");
            break;
        case u'+':
            result += QStringLiteral("%2B");
            break;
        case u'=':
            result += QStringLiteral("[equal];");
            break;
        default:
            result += c;
        }
    }
    return result;
}
