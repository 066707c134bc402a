/*
 * Checks the string helpers that join, split, align, cut, search and convert UTF-16 texts.
 * Positions count from 1, with 0 for not found, and lengths count units. Most groups run a table
 * of literal inputs and results through one or two helpers, and the tables hold the edges: empty
 * texts, widths and counts at or below zero, and starts outside the text. Long inputs of 300 to
 * 5000 units show that joining and splitting do not shorten a text.
 */
#include "WideString.h"

#include "Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace sorvan::plugin;

TEST(WideStringJoin, JoinsEveryPartInOrder) {
    EXPECT_EQ(WideConcat2(u"", u""), u"");
    EXPECT_EQ(WideConcat3(u"<a ", u"b=\"1\"", u"/>"), u"<a b=\"1\"/>");
    EXPECT_EQ(WideConcat15(u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11",
                           u"12", u"13", u"14", u"15"),
              u"123456789101112131415");
    const std::u16string longPart(5000, u'x');
    EXPECT_EQ(WideConcat2(longPart, longPart).size(), 10000u);
}

TEST(WideStringSplit, FillsTheFieldsAndLeavesTheRestEmpty) {
    const struct {
        const char* name;
        std::u16string text;
        std::size_t count;
        std::vector<std::u16string> fields;
    } cases[] = {
        {"empty text", u"", 2, {u"", u""}},
        {"no separator", u"abc", 2, {u"abc", u""}},
        {"third field ignored", u"a;b;c", 2, {u"a", u"b"}},
        {"two separators in five", u"a;b;c", 5, {u"a", u"b", u"c", u"", u""}},
        {"empty fields kept in place", u";b;;d;", 6, {u"", u"b", u"", u"d", u"", u""}},
        {"separator at the end", u"a;", 3, {u"a", u"", u""}},
    };
    // The result has exactly count fields: missing ones are empty, and text after the last wanted
    // separator is dropped rather than added to the last field, so a;b;c in two gives a and b.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WideSplitFields(c.text, u';', c.count), c.fields);
    }
}

TEST(WideStringSplit, NamedSplitsEmptyEveryOutputFirstAndTakeFieldsOfAnyLength) {
    // The old contents show that outputs without a field, here d and e, are emptied and not left
    // alone.
    std::u16string a = u"old", b = u"old", c = u"old", d = u"old", e = u"old";
    WideSplit5(u"x;y;z", u';', a, b, c, d, e);
    EXPECT_EQ((std::vector{a, b, c, d, e}),
              (std::vector<std::u16string>{u"x", u"y", u"z", u"", u""}));

    const std::u16string longField(1000, u'q');
    std::u16string first, second;
    WideSplit2(longField + u";" + longField, u';', first, second);
    EXPECT_EQ(first, longField);
    EXPECT_EQ(second, longField);

    // An output may be the text being split.
    std::u16string text = u"left|right", rest;
    // The source and the first output are the same string, so emptying the outputs before the text
    // has been read would lose both fields.
    WideSplit2(text, u'|', text, rest);
    EXPECT_EQ(text, u"left");
    EXPECT_EQ(rest, u"right");

    std::u16string f[8];
    WideSplit8(u"1-2-3-4-5-6-7-8-9", u'-', f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
    EXPECT_EQ(f[7], u"8");

    EXPECT_EQ(WideFirstField(u"name,rest", u','), u"name");
    EXPECT_EQ(WideFirstField(u"whole", u','), u"whole");
    EXPECT_EQ(WideFirstField(std::u16string(300, u'n') + u",x", u','), std::u16string(300, u'n'));
}

TEST(WideStringAlign, PadsShortTextsAndCopiesLongOnes) {
    const struct {
        const char* name;
        std::u16string (*align)(std::u16string_view, std::int32_t);
        std::u16string text;
        std::int32_t width;
        std::u16string expected;
    } cases[] = {
        {"indent", WideIndent, u"x", 3, u"   x"},
        {"indent by nothing", WideIndent, u"x", 0, u"x"},
        {"indent below zero", WideIndent, u"x", -2, u"x"},
        {"pad left", WidePadLeft, u"42", 5, u"   42"},
        {"pad right", WidePadRight, u"42", 5, u"42   "},
        {"centre 3 in 8", WideCenter, u"abc", 8, u"  abc   "},
        {"centre 2 in 5", WideCenter, u"ab", 5, u" ab  "},
        {"pad left, longer", WidePadLeft, u"abcdef", 3, u"abcdef"},
        {"pad right, as long", WidePadRight, u"abc", 3, u"abc"},
        {"centre, negative width", WideCenter, u"abc", -1, u"abc"},
    };
    // For WideIndent the number is how many blanks to add; for the others it is the total width.
    // Centring puts the odd blank on the right: abc in 8 leaves 5 blanks, 2 before and 3 after. A
    // text as long as the width or longer is not cut.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.align(c.text, c.width), c.expected);
    }
}

TEST(WideStringEdit, MidAndDeleteKeepToTheText) {
    const struct {
        const char* name;
        std::int32_t start;
        std::int32_t count;
        std::u16string mid;
        std::u16string deleted;
    } cases[] = {
        {"inside", 2, 3, u"bcd", u"aef"},
        {"from the first unit, long count", 1, 100, u"abcdef", u""},
        {"reaching past the end", 5, 10, u"ef", u"abcd"},
        {"last unit", 6, 1, u"f", u"abcde"},
        {"start beyond the end", 7, 1, u"", u"abcdef"},
        {"start below 1", 0, 2, u"", u""},
        {"count 0", 2, 0, u"", u"abcdef"},
        {"negative count", 2, -3, u"", u"abcdef"},
    };
    // Start is 1-based. A start past the end deletes nothing, but a start of 0 gives an empty text
    // from both calls, so WideDelete does not treat it as nothing to delete.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WideMid(u"abcdef", c.start, c.count), c.mid);
        EXPECT_EQ(WideDelete(u"abcdef", c.start, c.count), c.deleted);
    }
    // With start 2, adding this count would overflow 32 bits, so the end must be limited to the
    // text without forming that sum.
    const auto maximum = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(WideMid(u"abc", 2, maximum), u"bc");
    EXPECT_EQ(WideDelete(u"abc", 2, maximum), u"a");
}

TEST(WideStringEdit, TrimTouchesOnlyBlanks) {
    const struct {
        std::u16string text;
        std::u16string trimmed;
        std::int32_t leading;
    } cases[] = {
        {u"  a b  ", u"a b", 2},      {u"    ", u"", 4}, {u"", u"", 0}, {u"\tx\t ", u"\tx\t", 0},
        {u" \u00A0x", u"\u00A0x", 1},
    };
    // Just the plain space counts as a blank. Tabs and the no-break space stop the trimming, so a
    // tab followed by a space at the end loses the space and keeps the tab.
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::utf16ToUtf8(c.text));
        EXPECT_EQ(WideTrim(c.text), c.trimmed);
        EXPECT_EQ(WideLeadingBlanks(c.text), c.leading);
    }
}

TEST(WideStringEdit, ReplaceNeverSearchesItsOwnReplacement) {
    // The replacement contains the searched text, so the search has to go on behind what was
    // inserted; starting again at the same place would not end.
    EXPECT_EQ(WideReplace(u"a&b&amp;c", u"&", u"&amp;", true), u"a&amp;b&amp;amp;c");
    EXPECT_EQ(WideReplace(u"a&b&c", u"&", u"&amp;", false), u"a&amp;b&c");
    // The two pairs are replaced separately, giving aa; the result is not searched again, which
    // would shrink it to a.
    EXPECT_EQ(WideReplace(u"aaaa", u"aa", u"a", true), u"aa");
    EXPECT_EQ(WideReplace(u"abc", u"x", u"y", true), u"abc");
    EXPECT_EQ(WideReplace(u"abc", u"", u"y", true), u"abc");
    EXPECT_EQ(WideReplace(u"abc", u"abc", u"", true), u"");
    EXPECT_EQ(WideReplaceChar(u"a_b_c", u'_', u'-'), u"a-b-c");
    EXPECT_EQ(WideDeleteFirst(u"x.dwg.dwg", u".dwg"), u"x.dwg");
    EXPECT_EQ(WideDeleteFirst(u"x", u".dwg"), u"x");
}

TEST(WideStringEdit, PositionsCountFromOne) {
    EXPECT_EQ(WidePos(u"abcabc", u"ab"), 1);
    EXPECT_EQ(WidePos(u"abcabc", u"ca"), 3);
    EXPECT_EQ(WidePos(u"abc", u"x"), 0);
    EXPECT_EQ(WidePosChar(u"abc", u'a'), 1);
    EXPECT_EQ(WidePosChar(u"abc", u'c'), 3);
    EXPECT_EQ(WidePosChar(u"", u'c'), 0);

    std::u16string buffer = u"previous";
    // The destination itself is returned, not a copy, so the call can be used as an expression.
    EXPECT_EQ(&WideStringCopy(buffer, u"new"), &buffer);
    EXPECT_EQ(buffer, u"new");
}

TEST(WideStringNumber, RecognisesNumberTexts) {
    const struct {
        std::u16string text;
        bool isNumber;
    } cases[] = {
        {u"7", true},    {u"1E5", true},  {u"-.5", true},  {u"+1.5e-3", true},
        {u"E", true},    {u"", false},    {u"1 2", false}, {u"1,5", false},
        {u"0x1", false}, {u"inf", false}, {u" 1", false},
    };
    // The check looks at how the text is written and not at its value: a lone E is accepted
    // without a digit, while a comma, a blank, hexadecimal and inf are refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::utf16ToUtf8(c.text));
        EXPECT_EQ(IsNumberText(c.text), c.isNumber);
    }
}

TEST(WideStringNumber, ReadsTheLongestValidPrefixOrTheDefault) {
    const struct {
        std::u16string text;
        double value;
    } cases[] = {
        {u"1-2", 1.0},  {u"12.5", 12.5}, {u"-.5", -0.5},   {u"+2.25", 2.25},
        {u"1E5", 1e5},  {u"1e", 1.0},    {u"1.5.3", 1.5},  {u"2e-3x", 99.0},
        {u"-", 99.0},   {u".", 99.0},    {u"E5", 99.0},    {u"+-1", 99.0},
        {u"abc", 99.0}, {u"", 99.0},     {u"1e999", 99.0}, {u"007", 7.0},
    };
    // The default 99.0 equals none of the readable values, so it shows that nothing was read. In
    // 1e the exponent has no digits and is left off, giving 1; 1e999 is too large for a double and
    // gives the default instead of infinity.
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::utf16ToUtf8(c.text));
        EXPECT_EQ(WideToRealOr(c.text, 99.0), c.value);
    }
}

TEST(WideStringNumber, WritesIntegersInDecimal) {
    EXPECT_EQ(IntToWideString(0), u"0");
    EXPECT_EQ(IntToWideString(-42), u"-42");
    // The magnitude 2147483648 does not fit a signed 32-bit integer, so negating the value before
    // writing its digits would overflow.
    EXPECT_EQ(IntToWideString(std::numeric_limits<std::int32_t>::min()), u"-2147483648");
}
