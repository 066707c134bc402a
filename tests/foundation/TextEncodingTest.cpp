#include "TextEncoding.h"

#include <gtest/gtest.h>

TEST(TextEncodingToAsciiAnsi, RemovesDiacriticsOneBytePerUnit) {
    const struct {
        QString text;
        QByteArray ascii;
    } cases[] = {
        {QStringLiteral(u"Ștefan"), "Stefan"},
        {QStringLiteral(u"Română"), "Romana"},
        {QStringLiteral(u"ţară ŞI"), "tara SI"}, // cedilla forms decompose too
        {QStringLiteral(u"Łódź Øre Đak"), "Lodz Ore Dak"},
        {QStringLiteral(u"„file”"), "\"file\""},
        {QStringLiteral(u"中x"), "?x"},
        {QStringLiteral(u"a\u00A0b"), "a b"},
        {QStringLiteral(u"\u00B4"), "'"},
        {QStringLiteral(u"\u02D8"), "?"}, // a spacing accent is no blank
        {QStringLiteral(u"\U0001F600!"), "?"
                                         "?!"},
        {QString(), QByteArray()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToAsciiAnsi(c.text), c.ascii) << c.text.toStdString();
        EXPECT_EQ(TextToAsciiAnsi(c.text).size(), c.text.size());
    }
}

TEST(TextEncodingCharToAscii, FirstByteOfTheAsciiForm) {
    EXPECT_EQ(CharToAscii(QChar(u'ă')), 'a');
    EXPECT_EQ(CharToAscii(QChar(u'Q')), 'Q');
    EXPECT_EQ(CharToAscii(QChar(u'中')), '?');
}

TEST(TextEncodingToRtfUnicode, EscapesUnitsFrom128Up) {
    EXPECT_EQ(TextToRtfUnicode(QStringLiteral(u"ă")), QStringLiteral("\\uc2\\u259a "));
    EXPECT_EQ(TextToRtfUnicode(QStringLiteral("plain {\\b} text")),
              QStringLiteral("plain {\\b} text"));
    EXPECT_EQ(TextToRtfUnicode(QString()), QString());
    EXPECT_EQ(TextToRtfUnicode(QStringLiteral(u"\u9C7C")), QStringLiteral("\\uc2\\u40060? "));
}

// A fallback that RTF would read as syntax, or as more digits (or the sign) of
// the number in front of it, is replaced by "?".
TEST(TextEncodingToRtfUnicode, FallbackIsNeverRtfSyntaxNorADigit) {
    const struct {
        char16_t unit;
        const char* rtf;
    } cases[] = {
        {u'\uFF3C', "\\uc2\\u65340? "}, // fullwidth backslash
        {u'\uFF5B', "\\uc2\\u65371? "}, // fullwidth braces
        {u'\uFF5D', "\\uc2\\u65373? "},
        {u'\u00B2', "\\uc2\\u178? "},   // superscript two
        {u'\uFF11', "\\uc2\\u65297? "}, // fullwidth one
        {u'\u2013', "\\uc2\\u8211? "},  // en dash: "-" would run into the number
        {u'\u2212', "\\uc2\\u8722? "},  // minus sign
        {u'\uFF21', "\\uc2\\u65313A "}, // fullwidth A keeps its letter
        // Spaces: a blank would end the control word and the reader would skip
        // the next real character in its place.
        {u'\u00A0', "\\uc2\\u160? "},
        {u'\u2009', "\\uc2\\u8201? "},
        {u'\u202F', "\\uc2\\u8239? "},
        {u'\u3000', "\\uc2\\u12288? "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToRtfUnicode(QString(QChar(c.unit))), QString::fromLatin1(c.rtf))
            << int(c.unit);
    }
}

// A lone surrogate becomes the replacement character; a pair stays two units.
TEST(TextEncodingToRtfUnicode, LoneSurrogatesBecomeTheReplacementCharacter) {
    const QChar high(char16_t(0xD83D));
    const QChar low(char16_t(0xDE00));
    const QString replacement = QStringLiteral("\\uc2\\u65533? ");
    EXPECT_EQ(TextToRtfUnicode(QString(high) + u'x'), replacement + u'x');
    EXPECT_EQ(TextToRtfUnicode(QString(low) + u'x'), replacement + u'x');
    EXPECT_EQ(TextToRtfUnicode(QString(high) + high + low),
              replacement + QStringLiteral("\\uc2\\u55357? \\uc2\\u56832? "));
}
