/*
 * Pins the conversions of control characters, Lisp strings, Unicode escapes, form fields and paths
 * against literal results. The calls share no state, so each check stands alone. Two checks feed a
 * result back in: one shows that unescaping undoes escaping, the other that escaping Lisp text a
 * second time changes nothing.
 */
#include "FctStrEscapes.h"
#include "FisUtil.h"

#include <gtest/gtest.h>

TEST(FctStrEscapesTest, ControlCharacters) {
    EXPECT_EQ(EscapeCtrlChars("a\tb\nc\rd\\"), QStringLiteral("a\\tb\\nc\\rd\\"));
    // An escape the function does not know, here \x, keeps its backslash.
    EXPECT_EQ(UnescapeCtrlChars("a\\tb\\nc\\rd\\x"), QStringLiteral("a\tb\nc\rd\\x"));
    const QString plain = QStringLiteral("line 1\r\nline\t2");
    EXPECT_EQ(UnescapeCtrlChars(EscapeCtrlChars(plain)), plain);
    // Tab, line feed and carriage return survive, and so does 0x7F.
    EXPECT_EQ(RemoveControlChars(QStringLiteral("a\x01\tb\x07\nc\r\x1b\x7f")),
              QStringLiteral("a\tb\nc\r\x7f"));
}

TEST(FctStrEscapesTest, LispTextIsEscapedOnce) {
    const struct {
        QString text;
        bool ldata;
        QString lisp;
    } cases[] = {
        {"say \"hi\"; ok", false, "say \\\"hi\\\"\\; ok"},
        {"say \\\"hi\\\"\\; ok", false, "say \\\"hi\\\"\\; ok"},
        {"C:\\dir", false, "C:\\\\dir"},
        {"C:\\\\dir", false, "C:\\\\dir"},
        {"a\\tb", false, "a\\tb"},
        {"a\\tb", true, "a\\\\tb"},
        {"x\ny\r", false, "x\\ny\\r"},
        {"x\ny\r", true, "x\\\\ny\\\\r"},
    };
    for (const auto& c : cases) {
        const QString lisp = EscapeLispText(c.text, c.ldata);
        EXPECT_EQ(lisp, c.lisp) << c.text.toStdString();
        // With ldata set, backslashes are doubled again (a\tb gives a\\tb), so a second pass is
        // not expected to be stable.
        if (!c.ldata) {
            EXPECT_EQ(EscapeLispText(lisp, false), lisp) << c.text.toStdString();
        }
    }
}

TEST(FctStrEscapesTest, UnicodeEscapesKeepOnlyAscii) {
    EXPECT_EQ(EncodeUnicodeEscapes(QStringLiteral(u"é")), QStringLiteral("\\\\U+00E9"));
    EXPECT_EQ(EncodeUnicodeEscapes(QStringLiteral(u"Ș")), QStringLiteral("\\\\U+0218"));
    EXPECT_EQ(EncodeUnicodeEscapes(QStringLiteral(u"a\x07\x1b\t\n\r\x7fz")),
              QStringLiteral("a\t\n\r\x7fz"));
    // QString holds U+1F600 as the surrogate pair D83D DE00, and each half gets an escape of its
    // own.
    EXPECT_EQ(EncodeUnicodeEscapes(QStringLiteral(u"\U0001F600")),
              QStringLiteral("\\\\U+D83D\\\\U+DE00"));
    EXPECT_EQ(EncodeUnicodeEscapes(QString()), QString());
}

TEST(FctStrEscapesTest, FormFieldsAndPaths) {
    EXPECT_EQ(EncodeFormField("a=b&c"), QStringLiteral("a[equal];b%26c"));
    EXPECT_EQ(EncodeFormField("50%"), QStringLiteral("50%"));
    EXPECT_EQ(EncodeFormField("\"1+1\" x"), QStringLiteral("%221%2B1%22 x"));
    EXPECT_EQ(DoubleBackslashes("C:\\a\\b"), QStringLiteral("C:\\\\a\\\\b"));
    EXPECT_EQ(DoubleBackslashes("/home/a"), QStringLiteral("/home/a"));
}
