/*
 * Checks the text helpers: trimming, replacing, searching, splitting, counting up and padding.
 * Positions that go in or come out count from 1, and 0 stands for not found. Helpers with several
 * outputs must write all of them even when nothing matches, so several tests start with stale
 * values. Comparisons with an empty QString accept a null and an empty text alike.
 */
#include "FctStrEdit.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(FctStrEdit, CharactersAndNames) {
    EXPECT_TRUE(IsCharInArray(u';', {u',', u';'}));
    EXPECT_FALSE(IsCharInArray(u';', {}));
    EXPECT_EQ(CountChar("a;b;;c", u';'), 3);
    // The second argument is the answer for an empty text only.
    EXPECT_EQ(GetFirstChar("", u'x'), QChar(u'x'));
    EXPECT_EQ(GetFirstCharDef("ab", u'x'), QChar(u'a'));
    EXPECT_EQ(GetLastChar("ab", u'x'), QChar(u'b'));
    EXPECT_EQ(GetLastChar("", u'x'), QChar(u'x'));
    // Group code names are recognized in upper case only.
    EXPECT_TRUE(IsGroupCodeName("ENT_PATHLIN"));
    EXPECT_FALSE(IsGroupCodeName("ent_pathlin"));
}

TEST(FctStrEdit, UpperCaseTextFollowsTheUsersLocaleForAllLetters) {
    // Letters with diacritics change too, unlike in the search below, which folds the case of
    // ASCII letters only.
    EXPECT_EQ(UpperCaseText(QStringLiteral(u"ăîșé abc")), QStringLiteral(u"ĂÎȘÉ ABC"));
}

TEST(FctStrEdit, TrimmingAndRemovingTouchBlanksOnly) {
    // Only blanks are trimmed: the leading tab stays and also protects the blank after it.
    EXPECT_EQ(TrimSpaces("\t a "), QStringLiteral("\t a"));
    EXPECT_EQ(TrimSpaces("   "), QString());
    EXPECT_EQ(TrimSpaces("  a b  "), QStringLiteral("a b"));
    EXPECT_EQ(RemoveChar("a-b-c", u'-'), QStringLiteral("abc"));
    EXPECT_EQ(DeleteFirstChar(""), QString());
    EXPECT_EQ(DeleteLastChar("abc"), QStringLiteral("ab"));
    EXPECT_EQ(DeleteFirstCharIf("/a/", u'/'), QStringLiteral("a/"));
    EXPECT_EQ(DeleteLastCharIf("/a/", u'x'), QStringLiteral("/a/"));
    EXPECT_EQ(DeleteLastCharIf("", u'x'), QString());
    // Outer blanks go, and inner blanks and separators become dashes. In the next case the
    // asterisk and the tab together give a single dash, and the line end leaves none.
    EXPECT_EQ(MakeSafeName(" a b;c "), QStringLiteral("a-b-c"));
    EXPECT_EQ(MakeSafeName("x,y*\tz\r\n"), QStringLiteral("x-y-z"));
    EXPECT_EQ(MakeSafeName(""), QString());
}

TEST(FctStrEdit, Replacing) {
    EXPECT_EQ(ReplaceChar("a.b.c", u'.', u','), QStringLiteral("a,b,c"));
    EXPECT_EQ(ReplaceCharByText("a&b", u'&', "&&"), QStringLiteral("a&&b"));
    // The text inserted for "a" holds a "b", which the second pair replaces.
    EXPECT_EQ(ReplaceCharsByTexts("abc", u'a', u'b', u'c', "b", "x", "y"), QStringLiteral("xxy"));
    // Both positions are included, so 2 to 3 changes the two middle letters. A range reaching
    // outside the text changes nothing at all instead of being cut to fit.
    EXPECT_EQ(ReplaceCharInRange("aaaa", 2, 3, u'a', u'b'), QStringLiteral("abba"));
    EXPECT_EQ(ReplaceCharInRange("aaaa", 2, 5, u'a', u'b'), QStringLiteral("aaaa"));
    EXPECT_EQ(ReplaceCharInRange("aaaa", 0, 2, u'a', u'b'), QStringLiteral("aaaa"));
    // Hits are taken from the left without overlap: the first two letters become "b" and the third
    // remains. An empty search text matches nothing.
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), QStringLiteral("ba"));
    EXPECT_EQ(ReplaceAll("abc", "", "x"), QStringLiteral("abc"));
    EXPECT_EQ(ReplaceFirst("x-x-x", "x", "y"), QStringLiteral("y-x-x"));
    EXPECT_EQ(SubstituteFirst("x-x-x", "-", "+"), QStringLiteral("x+x-x"));
    EXPECT_EQ(ReplaceLast("x-x-x", "x", "y"), QStringLiteral("x-x-y"));
    // The only hit starts at the first letter, so the result is "ba" and not "ab".
    EXPECT_EQ(ReplaceLast("aaa", "aa", "b"), QStringLiteral("ba")); // non-overlapping hits
    EXPECT_EQ(ReplaceLast("abc", "", "y"), QStringLiteral("abc"));
    EXPECT_EQ(ReplaceLast("abc", "z", "y"), QStringLiteral("abc"));
    // The emoji takes two UTF-16 units, which must keep their order or the character would be
    // broken.
    EXPECT_EQ(ReverseText(QStringLiteral(u"ab\U0001F600c")), QStringLiteral(u"c\U0001F600ba"));
}

TEST(FctStrEdit, FindTextExWithCaseAndDiacritics) {
    // Ignoring diacritics must not shift positions: in the last case "b" is still found at 3,
    // counted in the original text.
    const struct {
        QString sub, text;
        bool ignoreCase, ignoreDiacritics, found;
        int pos;
    } cases[] = {
        {QStringLiteral(u"Ș"), "ASTRA", true, true, true, 2},
        {QStringLiteral(u"Ș"), "ASTRA", true, false, false, 0},
        {"stra", QStringLiteral(u"AȘTRA"), true, true, true, 2},
        {"stra", "ASTRA", false, false, false, 0},
        {"stra", "ASTRA", true, false, true, 2},
        {QStringLiteral(u"é"), QStringLiteral(u"É"), true, false, false, 0}, // ASCII-only folding
        {"", "abc", true, true, false, 0},
        {"a", "", false, false, false, 0},
        {QStringLiteral(u"b"), QStringLiteral(u"中ăb"), false, true, true, 3},
    };
    for (const auto& c : cases) {
        // Starting from -1 proves that a miss writes 0 to the position.
        int pos = -1;
        EXPECT_EQ(FindTextEx(c.sub, c.text, c.ignoreCase, c.ignoreDiacritics, pos), c.found)
            << c.sub.toStdString() << " in " << c.text.toStdString();
        EXPECT_EQ(pos, c.pos) << c.sub.toStdString() << " in " << c.text.toStdString();
        EXPECT_EQ(ContainsTextEx(c.sub, c.text, c.ignoreCase, c.ignoreDiacritics), c.found);
    }
}

TEST(FctStrEdit, StartsWithTextAndMaskFields) {
    // An empty prefix does not count as a match, unlike with QString::startsWith.
    EXPECT_FALSE(StartsWithText("", "abc", false));
    EXPECT_TRUE(StartsWithText("auto", "AUTOCAD", true));
    EXPECT_FALSE(StartsWithText("auto", "AUTOCAD", false));
    EXPECT_FALSE(StartsWithText("autocads", "AUTOCAD", true));

    int pos = -1, len = -1;
    // The length counts the letter across the whole mask, here 2 + 2. The position is 0 because
    // the letters do not form one run; the single run of E in the next mask starts at 7, after
    // five letters and a blank.
    FindMaskField("NN EE NN", u'N', pos, len);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(pos, 0);
    FindMaskField("NNNNN EEEE", u'E', pos, len);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(pos, 7);
    FindMaskField("NNNNN", u'Z', pos, len);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(pos, 0);
}

TEST(FctStrEdit, PartsOfAText) {
    // Without the separator everything counts as lying before it, so the part after is empty. With
    // several separators the first one divides.
    EXPECT_EQ(TextAfter("abc", "x"), QString());
    EXPECT_EQ(TextBefore("abc", "x"), QStringLiteral("abc"));
    EXPECT_EQ(TextBefore("key = value = x", "="), QStringLiteral("key "));
    EXPECT_EQ(TextAfter("key = value = x", "="), QStringLiteral(" value = x"));
    // The variants taking a character trim their result; those taking a text keep the blanks,
    // unless the optional flag asks for trimming.
    EXPECT_EQ(TextBeforeChar(" key = value", u'='), QStringLiteral("key"));
    EXPECT_EQ(TextAfterChar(" key = value ", u'='), QStringLiteral("value"));
    EXPECT_EQ(TextAfterOpt("a: b ", ":", false), QStringLiteral(" b "));
    EXPECT_EQ(TextAfterOpt("a: b ", ":", true), QStringLiteral("b"));
}

TEST(FctStrEdit, SplitTextFieldsAreTrimmedAndMissingOnesEmpty) {
    QString p1, p2, p3, p4, p5, p6, p7;
    // Fields beyond the number of outputs are dropped, not joined to the last one.
    SplitText2("a;b;c", u';', p1, p2);
    EXPECT_EQ(QStringList({p1, p2}), QStringList({"a", "b"}));
    SplitText3("a; b ;c;d", u';', p1, p2, p3);
    EXPECT_EQ(QStringList({p1, p2, p3}), QStringList({"a", "b", "c"}));
    // A field missing from the text must clear its output, or the old value would pass for a
    // result.
    p2 = "stale";
    SplitText3("a", u';', p1, p2, p3);
    EXPECT_EQ(QStringList({p1, p2, p3}), QStringList({"a", "", ""}));
    SplitText4(";x;;y", u';', p1, p2, p3, p4);
    EXPECT_EQ(QStringList({p1, p2, p3, p4}), QStringList({"", "x", "", "y"}));
    SplitText7("1,2,3,4,5,6,7,8", u',', p1, p2, p3, p4, p5, p6, p7);
    EXPECT_EQ(QStringList({p1, p2, p3, p4, p5, p6, p7}),
              QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    // The text may be one of the outputs.
    p1 = "left|right";
    SplitText2(p1, u'|', p1, p2);
    EXPECT_EQ(QStringList({p1, p2}), QStringList({"left", "right"}));
}

TEST(FctStrEdit, SplitTextNumberTakesTheLastRunOfDigits) {
    // Earlier digits stay in the prefix, as in "A1B". The number remains text, so "007" keeps its
    // zeros, and without digits everything goes to the prefix.
    const struct {
        QString text, prefix, number, suffix;
    } cases[] = {
        {"A1B2X", "A1B", "2", "X"},
        {"12AB", "", "12", "AB"},
        {"ABC", "ABC", "", ""},
        {" Station 9 ", "Station", "9", ""},
        {"P007a", "P", "007", "a"},
        {QStringLiteral(u"K\u0663"), "K", QStringLiteral(u"\u0663"), ""}, // Arabic-Indic three
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        QString prefix = "x", number = "x", suffix = "x";
        SplitTextNumber(c.text, prefix, number, suffix);
        EXPECT_EQ(prefix, c.prefix) << c.text.toStdString();
        EXPECT_EQ(number, c.number) << c.text.toStdString();
        EXPECT_EQ(suffix, c.suffix) << c.text.toStdString();
    }
}

TEST(FctStrEdit, IncTextNumberAndGetTextNumber) {
    // The text is put together again from its trimmed parts, so the blank before the number is
    // lost.
    EXPECT_EQ(IncTextNumber("Station 9", 1), QStringLiteral("Station10"));
    EXPECT_EQ(IncTextNumber("ABC", 5), QStringLiteral("ABC"));
    // The number is written back without leading zeros: 007 + 1 gives 8.
    EXPECT_EQ(IncTextNumber("P007a", 1), QStringLiteral("P8a"));
    // 5 - 7 = -2, and the sign is written into the text.
    EXPECT_EQ(IncTextNumber("P5", -7), QStringLiteral("P-2"));
    // Counting on past the integer range gives the true next number.
    EXPECT_EQ(IncTextNumber("P2147483647", 1), QStringLiteral("P2147483648"));
    EXPECT_EQ(GetTextNumber("A1B22X"), 22);
    // No digits give 0, the same answer as for a text with the number 0.
    EXPECT_EQ(GetTextNumber("ABC"), 0);
}

TEST(FctStrEdit, SplitTextInHalfAtTheBlankNearestTheMiddle) {
    // The search runs outwards from H, half the length. "ab cd ef" has 8 characters, so H is 4,
    // and the blank at 3 is nearer than the one at 6. Without a blank the whole text stays on the
    // first line.
    const struct {
        QString text, line1, line2;
    } cases[] = {
        {"ab cd ef", "ab", "cd ef"},   {"abcdef", "abcdef", ""},
        {"ab c def", "ab c", "def"}, // position 5 (H + 1) comes before 3 (H - 1)
        {"  a b  ", "a", "b"},         {"x", "x", ""},
        {"long name", "long", "name"},
    };
    for (const auto& c : cases) {
        QString line1, line2;
        SplitTextInHalf(c.text, line1, line2);
        EXPECT_EQ(line1, c.line1) << c.text.toStdString();
        EXPECT_EQ(line2, c.line2) << c.text.toStdString();
    }
}

TEST(FctStrEdit, PaddingToAWidth) {
    // Padding on the left still cuts a longer text at its end, so the first characters survive. A
    // negative width gives an empty text.
    EXPECT_EQ(PadLeftTo("abcdef", 3), QStringLiteral("abc"));
    EXPECT_EQ(PadLeftTo("ab", 4), QStringLiteral("  ab"));
    EXPECT_EQ(PadRightTo("ab", 4), QStringLiteral("ab  "));
    EXPECT_EQ(PadRightTo("abcdef", 3), QStringLiteral("abc"));
    EXPECT_EQ(PadRightTo("ab", -1), QString());
    EXPECT_EQ(BlanksLike("abc"), QStringLiteral("   "));
}
