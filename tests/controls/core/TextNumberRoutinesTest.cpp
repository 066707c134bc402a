/*
 * Checks the shared text and number routines: validity codes, conversions with a range and a
 * default, formatting, clean-up, key tests, splitting and joining, a sortable list of pairs, and
 * drawing. The validity routines answer 0 for accepted text, 1 for text that cannot be read and 2
 * for a value outside the range, while the range conversions give back the caller's default in
 * both bad cases. Table-driven tests name the running row with SCOPED_TRACE, so a failure points
 * at its input. The tests share nothing but the integer limits and can run in any order.
 */
#include "FontMeasure.h"
#include "UtilComp.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The limits are held in 64 bits so that a bound such as Int32Max + 1 can be formed in a table
// without overflow.
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();

// Equal bounds switch the range check off, so 7 passes with 5 to 5. Bounds 2e-12 apart still count
// as equal and let 5 through, while 3e-12 apart is a real range and gives 2. Blanks around the
// number are trimmed, a tab is not, and 1e400 is unreadable because it does not fit a double.
TEST(TextNumberRoutines, RealValidityTrimsReadsWithPointAndAppliesTheRangeTolerance) {
    struct Case {
        const char* text;
        double min, max;
        int code;
    };
    const Case cases[] = {
        {" 12.5 ", 0, 10, 2},     {"12,5", 0, 10, 1}, {"7", 5, 5, 0},        {"-1e300", 5, 5, 0},
        {"5", 0, 2e-12, 0},       {"5", 0, 3e-12, 2}, {"  +.5", 0, 1, 0},    {"10", 0, 10, 0},
        {"10.0000001", 0, 10, 2}, {"", 0, 10, 1},     {"12.5 x", 0, 100, 1}, {"1e400", 0, 0, 1},
        {"--5", 0, 0, 1},         {"1e", 0, 0, 1},    {".", 0, 0, 1},        {"\t1", 0, 10, 1},
        {"0x10", 0, 100, 1},      {"1E2", 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetRealValidity(QString::fromUtf8(c.text), c.min, c.max), c.code);
    }
    // Length alone must not decide: ten thousand nines overflow a double, while ten thousand zeros
    // before a 1 still read as 1, which lies within 0 to 2.
    EXPECT_EQ(GetRealValidity(QString(10000, u'9'), -1e308, 1e308), 1); // beyond every real
    EXPECT_EQ(GetRealValidity(QString(10000, u'0') + u'1', 0, 2), 0);
}

TEST(TextNumberRoutines, IntegerAndHexValidity) {
    struct Case {
        const char* name;
        // Both routines have the same signature, so one table can drive them and each row carries
        // the routine it exercises.
        std::function<int(const QString&, std::int64_t, std::int64_t)> validity;
        const char* text;
        std::int64_t min, max;
        int code;
    };
    const auto intValidity = GetIntValidity;
    const auto hexValidity = GetHexValidity;
    // The two routines differ in prefixes and in size. Integers accept a bare x, so x10 is 16, but
    // hex refuses it. Integers reach the full 64 bits, while hex validity stops at 32: 80000000 is
    // 2147483648, one past the largest, and gives 1 rather than 2. Bounds of 0 and 0, or reversed
    // ones such as 10 and 5, leave a hex value unchecked. The last row has a span of 4294967295,
    // which no signed 32-bit number holds, and must still accept its value.
    const Case cases[] = {
        {"exponent", intValidity, "1E3", 0, 2000, 1},
        {"dollar hex", intValidity, "$FF", 0, 255, 0},
        {"dollar hex above", intValidity, "$FF", 0, 254, 2},
        {"0x trimmed", intValidity, " 0x10 ", 0, 16, 0},
        {"x", intValidity, "x10", 16, 16, 0},
        {"below", intValidity, "-5", 0, 10, 2},
        {"largest 64-bit", intValidity, "9223372036854775807", 0, Int64Max, 0},
        {"beyond 64-bit", intValidity, "9223372036854775808", 0, Int64Max, 1},
        {"empty", intValidity, "", 0, 10, 1},
        {"fraction", intValidity, "1.0", 0, 10, 1},
        {"bound beyond 32-bit", intValidity, "2147483648", Int32Min, Int32Max + 1, 0},
        {"0x in range", hexValidity, "0x1F", 0, 255, 0},
        {"no range", hexValidity, "-$10", 0, 0, 0},
        {"negative out", hexValidity, "-$10", 0, 255, 2},
        {"negative 0x", hexValidity, "-0x10", -16, 0, 0},
        {"0$ prefix", hexValidity, "0$A", 0, 255, 0},
        {"trimmed digits", hexValidity, " 1F ", 0, 255, 0},
        {"above", hexValidity, "1F", 0, 10, 2},
        {"beyond 32-bit", hexValidity, "80000000", 0, 10, 1},
        {"x is no prefix", hexValidity, "x1F", 0, 255, 1},
        {"not hex", hexValidity, "G", 0, 255, 1},
        {"prefix only", hexValidity, "0x", 0, 255, 1},
        {"double minus", hexValidity, "--5", 0, 255, 1},
        {"reversed bounds", hexValidity, "5", 10, 5, 0},
        {"span wraps round", hexValidity, "7FFFFFFF", Int32Min, Int32Max, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.validity(QString::fromUtf8(c.text), c.min, c.max), c.code);
    }
}

// An index may have blanks around it, but a name must match exactly, so both " red" and "Red" are
// refused. Indexes run from 1 to 255, and one outside that gives 1, not the range code 2.
TEST(TextNumberRoutines, CadColorValidityTakesIndexesAndExactNames) {
    const struct {
        const char* text;
        int code;
    } cases[] = {{"3", 0},   {" 255 ", 0}, {"256", 1}, {"0", 1},
                 {"red", 0}, {"white", 0}, {"Red", 1}, {" red", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetCadColorValidity(QString::fromUtf8(c.text)), c.code);
    }
}

TEST(TextNumberRoutines, ConversionsWithRangeAndDefault) {
    // A leading blank is skipped but a trailing one makes the text unreadable. The validity
    // routines trim both ends, so a text they accept can still convert to the default unless the
    // caller trims it first.
    EXPECT_EQ(TextToIntInRange(" 7", 0, 10, -1), 7);
    EXPECT_EQ(TextToIntInRange("7 ", 0, 10, -1), -1);
    EXPECT_EQ(TextToIntInRange("11", 0, 10, -1), -1);
    EXPECT_EQ(TextToIntInRange("$A", 0, 10, -1), 10);
    EXPECT_EQ(TextToIntInRange("2147483648", 0, Int64Max, -1), -1); // no 32-bit value

    // The text reads as -16, which lies outside 0 to 255 and so yields the default. With bounds 0
    // and 0 in the next line there is no range, and -16 comes through.
    EXPECT_EQ(HexTextToIntInRange("-$10", 0, 255, 99), 99);
    EXPECT_EQ(HexTextToIntInRange("-$10", 0, 0, 99), -16);
    EXPECT_EQ(HexTextToIntInRange("0x1F", 0, 255, 99), 31);
    EXPECT_EQ(HexTextToIntInRange(" 1F", 0, 255, 99), 99); // not trimmed
    // The hex conversion works in 64 bits, unlike the hex validity check. Sixteen digits starting
    // with 7 give the largest value, and 8000000000000000 is one more and falls back to the
    // default.
    EXPECT_EQ(HexTextToIntInRange("7FFFFFFFFFFFFFFF", 0, 0, 99), Int64Max);
    EXPECT_EQ(HexTextToIntInRange("8000000000000000", 0, 0, 99), 99);
    EXPECT_EQ(HexTextToInt("-0x1F"), -31);
    EXPECT_EQ(HexTextToInt("zz"), 0);

    EXPECT_EQ(TextToRealInRange(" 2.5", 0, 10, -1), 2.5);
    EXPECT_EQ(TextToRealInRange("2.5 ", 0, 10, -1), -1);
    EXPECT_EQ(TextToRealInRange("11", 0, 10, -1), -1);
    // Equal bounds mean no range here too, so 11 is returned although it is not 5.
    EXPECT_EQ(TextToRealInRange("11", 5, 5, -1), 11);
    EXPECT_EQ(TextToRealInRange("1e400", -1e308, 1e308, -1), -1);
    EXPECT_EQ(UtilComp::TextToReal("1e300"), 1e300); // beyond FctStr's ±1.6E306 limit too
    EXPECT_EQ(UtilComp::TextToReal("1,5"), 0);

    EXPECT_TRUE(IsNearlyEqual(1, 1.05, 0.1));
    EXPECT_FALSE(IsNearlyEqual(1, 1.2, 0.1));
    EXPECT_EQ(GreaterInt(-1, 3), 3);
}

// Width 0 drops trailing zeros but keeps one decimal, so 3.0 stays "3.0". A positive width keeps
// all the decimals and pads with blanks on the left; it is a minimum and never cuts, as 2.5 in
// width 1 shows. The value 0.125 is exact in binary, hence a true half: rounding to even would
// give 0.12, and the expected text is 0.13.
TEST(TextNumberRoutines, FixedFormattingRoundsHalvesAwayFromZeroWithPoint) {
    const struct {
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {2.5, 0, 3, "2.5"},           {2.5, 8, 3, "   2.500"}, {2.5, 1, 3, "2.500"},
        {3.0, 0, 2, "3.0"},           {0.125, 1, 2, "0.13"},   {-0.125, 1, 2, "-0.13"},
        {1234567.5, 1, 0, "1234568"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatRealFixed(c.value, c.width, c.decimals), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(IntToZeroPaddedText(42, 5), "00042");
    // The minus sign counts towards the width and the zeros go in front of it, so -5 in width 4
    // becomes two zeros and then "-5".
    EXPECT_EQ(IntToZeroPaddedText(-5, 4), "00-5");
}

// Each row runs one routine from text to text. FilterRealText turns a comma into a point and an en
// dash into a minus, then drops what cannot belong to a number. StripHexPrefix removes one prefix
// only and keeps a minus but not a plus. ClearTrailingZeros may remove the point as well, giving 3
// for 3.000, where TrimTrailingZeros leaves 3.0.
TEST(TextNumberRoutines, TextCleanUpAndNormalisers) {
    using Routine = std::function<QString(const QString&)>;
    // Values that are not recognised fall back instead of failing: "Red" becomes white because
    // names are case-sensitive, and a small y becomes N. A colour index with a name is replaced by
    // it, as 3 by green, while 100 stays a number.
    const struct {
        const char* name;
        Routine routine;
        const char* text;
        // Layer names are cut to 31 characters and have their forbidden characters replaced one
        // for one. Point codes turn inner blanks and separators into dashes but drop tabs and line
        // breaks. FirstWord ignores a separator that ends the text, and breaks at CR LF but not at
        // a lone CR.
        const char* expected;
    } cases[] = {
        {"TrimBlanks keeps tabs", TrimBlanks, "  a\t ", "a\t"},
        {"FilterRealText", FilterRealText, "1,5e\u20133 m", "1.5e-3"},
        {"StripHexPrefix minus 0x", StripHexPrefix, "-0x1F", "-1F"},
        {"StripHexPrefix plus $", StripHexPrefix, "+$10", "10"},
        {"StripHexPrefix 0$", StripHexPrefix, "0$A", "A"},
        {"StripHexPrefix once", StripHexPrefix, "$$1", "$1"},
        {"StripHexPrefix keeps x", StripHexPrefix, "x1F", "x1F"},
        {"FilterHexText", FilterHexText, "-0x1g F", "-1F"},
        {"KeepDigitsOnly any script", KeepDigitsOnly, "a1b\u06623", "1\u06623"},
        {"ClearTrailingZeros", ClearTrailingZeros, "2.500", "2.5"},
        {"ClearTrailingZeros point", ClearTrailingZeros, "3.000", "3"},
        {"ClearTrailingZeros whole", ClearTrailingZeros, "100", "100"},
        {"ClearTrailingZeros bare point", ClearTrailingZeros, "2.", "2."},
        {"ClearTrailingZeros ten", ClearTrailingZeros, "10.0", "10"},
        {"ClearTrailingZeros exponent", ClearTrailingZeros, "1.5E20", "1.5E20"},
        {"TrimTrailingZeros", TrimTrailingZeros, "2.500", "2.5"},
        {"TrimTrailingZeros keeps one", TrimTrailingZeros, "3.000", "3.0"},
        {"TrimTrailingZeros point only", TrimTrailingZeros, ".", "."},
        {"MakeLayerNameText", MakeLayerNameText, " a\"b`c*d,e;f/g=h?i\\j:k<l>m|n ",
         "a'b'c\u00B7d\u00B8e\u00B8f_g_h_i_j-k\u00ABl\u00BBm\u00A6n"},
        {"MakeLayerNameText 40 to 31", MakeLayerNameText,
         "0123456789012345678901234567890123456789", "0123456789012345678901234567890"},
        {"MakePointCodeText", MakePointCodeText, " a;b,c*d e\tf\r\n ", "a-b-c-d-ef"},
        {"NormalizeCadColorText index", NormalizeCadColorText, "3", "green"},
        {"NormalizeCadColorText number", NormalizeCadColorText, "100", "100"},
        {"NormalizeCadColorText Red", NormalizeCadColorText, "Red", "white"},
        {"NormalizeCadColorText name", NormalizeCadColorText, "red", "red"},
        {"NormalizeCadColorText blank", NormalizeCadColorText, " 5", "blue"},
        {"NormalizeYesNoText Y", NormalizeYesNoText, "Y", "Y"},
        {"NormalizeYesNoText y", NormalizeYesNoText, "y", "N"},
        {"FirstWord separator last", FirstWord, "abc;", "abc;"},
        {"FirstWord blank", FirstWord, "ab cd", "ab"},
        {"FirstWord earliest", FirstWord, "ab,cd ef", "ab"},
        {"FirstWord line break", FirstWord, "ab\r\ncd", "ab"},
        {"FirstWord lone CR", FirstWord, "ab\rc", "ab\rc"},
        {"FirstWord none", FirstWord, "abc", "abc"},
        {"StripQuotes", StripQuotes, "\"a\"", "a"},
        {"StripQuotes lone", StripQuotes, "\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are decoded from UTF-8, so the rows can hold characters beyond ASCII, such as
        // the Arabic digit that KeepDigitsOnly keeps.
        EXPECT_EQ(c.routine(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

TEST(TextNumberRoutines, CharactersAndSubTexts) {
    EXPECT_EQ(CountChar("a;b;;c", u';'), 3);
    EXPECT_EQ(RemoveChar("a;b;;c", u';'), "abc");
    EXPECT_EQ(ReplaceChar("a;b", u';', u','), "a,b");
    EXPECT_EQ(CountSubText("aa", "aaaa"), 2);
    EXPECT_EQ(CountSubText("aba", "ababa"), 1); // non-overlapping
    // An empty search text counts as absent; otherwise it would match at every position.
    EXPECT_EQ(CountSubText("", "abc"), 0);
    EXPECT_EQ(TextBeforeSep("a--b--c", "--"), "a");
    // Without the separator the whole text comes back, so the caller cannot tell this from a
    // separator at the very end.
    EXPECT_EQ(TextBeforeSep("abc", "x"), "abc");
    EXPECT_TRUE(HasDecimalPoint("1.5"));
    EXPECT_FALSE(HasDecimalPoint("1,5"));
    EXPECT_TRUE(CharInText(u'b', "abc"));
    EXPECT_TRUE(TextInArray({"a", "B"}, "B"));
    EXPECT_FALSE(TextInArray({"a", "B"}, "b"));
    EXPECT_EQ(LowerCaseAsciiChar(u'Q'), u'q');
    // Only the ASCII letters are lowered, so a capital A with diaeresis stays as it is.
    EXPECT_EQ(LowerCaseAsciiChar(u'\u00C4'), u'\u00C4');
    EXPECT_EQ(QuoteIfContains("b;c", u';'), "\"b;c\"");
    EXPECT_EQ(QuoteIfContains("bc", u';'), "bc");
}

// The eight leading letters fold to their base letters, even the u that carries two marks and so
// needs decomposing more than once. The euro sign, the emoji, the sharp s and the lone surrogate
// have no base letter and give one question mark each. The emoji is a surrogate pair in UTF-16 and
// must still count as one character, or a fifth mark would appear.
TEST(TextNumberRoutines, FoldToAsciiUsesCommaBelowThenBaseLetters) {
    const QString text = QString::fromUtf8("\u0218\u0219\u021A\u021B\u015E\u00E9\u212B\u01D6"
                                           "\u20AC\U0001F600\u00DF") +
                         QChar(0xD800) + u'z';
    EXPECT_EQ(FoldToAscii(text), QByteArray("SsTtSeAu???"
                                            "?z"));
}

// Key tests are looser than the validity checks: E passes as an integer key although 1E3 is no
// valid integer. Codes 3 and 8 pass everywhere, 13 only in the yes/no test and 1 only in the three
// number tests. Digits of other scripts are refused.
TEST(TextNumberRoutines, KeyTests) {
    const struct {
        char16_t key;
        bool real, integer, hex, yesNo;
    } cases[] = {
        {u'5', true, true, true, false},
        {u'.', true, false, false, false},
        {u'E', true, true, true, false},
        {u'e', true, true, true, false},
        {u'x', false, false, true, false},
        {u'$', false, false, true, false},
        {u'A', false, false, true, false},
        {u'y', false, false, false, true},
        {u'N', false, false, false, true},
        {3, true, true, true, true},
        {8, true, true, true, true},
        {13, false, false, false, true},
        {1, true, true, true, false},
        {u',', false, false, false, false},
        {u'\u0665', false, false, false, false},
        {u' ', false, false, false, false},
    };
    for (const auto& c : cases) {
        // The key is traced as a number because several rows hold control codes with no visible
        // form.
        SCOPED_TRACE(int(c.key));
        EXPECT_EQ(IsRealKeyChar(c.key), c.real);
        EXPECT_EQ(IsIntegerKeyChar(c.key), c.integer);
        EXPECT_EQ(IsHexKeyChar(c.key), c.hex);
        EXPECT_EQ(IsYesNoKeyChar(c.key), c.yesNo);
    }
}

TEST(TextNumberRoutines, SplitIntoLines) {
    // Positions in the row notes count from 1. For ten characters the search starts at 5 and moves
    // outwards, trying the right side first, so the blank nearest the middle wins and is dropped.
    // With no blank the whole text goes to the first line.
    const struct {
        const char* text;
        const char* line1;
        const char* line2;
    } two[] = {
        {"abcd efghi", "abcd", "efghi"}, // the only blank at 5
        {"abc d fghi", "abc d", "fghi"}, // blanks at 4 and 6: 5, then 6
        {"ab cdef ij", "ab", "cdef ij"}, // blanks at 3 and 8: 5, 6, 4, 7, then 3
        {"abcdefghij", "abcdefghij", ""}, {"  ab cd  ", "ab", "cd"}, {"", "", ""},
    };
    for (const auto& c : two) {
        SCOPED_TRACE(c.text);
        // The outputs start with a stale value, so a routine that forgets to clear an unused line
        // fails the rows that expect an empty one.
        QString line1 = "x", line2 = "x";
        SplitTextInTwo(c.text, line1, line2);
        EXPECT_EQ(line1, c.line1);
        EXPECT_EQ(line2, c.line2);
    }
    // Three lines need two blanks. With one blank the last line stays empty, and with none the
    // first line takes everything.
    const struct {
        const char* text;
        const char* line1;
        const char* line2;
        const char* line3;
    } three[] = {
        {"aaa bbb ccc", "aaa", "bbb", "ccc"},
        {"abcdef", "abcdef", "", ""},
        {"aa bb", "aa", "bb", ""},
        {"a bcdefgh i", "a", "bcdefgh", "i"},
    };
    for (const auto& c : three) {
        SCOPED_TRACE(c.text);
        QString line1 = "x", line2 = "x", line3 = "x";
        SplitTextInThree(c.text, line1, line2, line3);
        EXPECT_EQ(line1, c.line1);
        EXPECT_EQ(line2, c.line2);
        EXPECT_EQ(line3, c.line3);
    }
}

TEST(TextNumberRoutines, SplitFieldsAndNames) {
    // Fields after the second are dropped and blanks are kept. The variant for three fields,
    // tested below, trims each field instead.
    const struct {
        const char* text;
        const char* field1;
        const char* field2;
    } twoFields[] = {
        {"abc", "abc", ""}, {"a;b;c", "a", "b"}, {" a ; b ", " a ", " b "}, {";b", "", "b"}};
    for (const auto& c : twoFields) {
        SCOPED_TRACE(c.text);
        QString field1 = "x", field2 = "x";
        SplitFirstTwoFields(c.text, u';', field1, field2);
        EXPECT_EQ(field1, c.field1);
        EXPECT_EQ(field2, c.field2);
    }
    QString f1, f2, f3;
    SplitFirstThreeFields(" a ; b ;c;d", u';', f1, f2, f3);
    EXPECT_EQ(QStringList({f1, f2, f3}), QStringList({"a", "b", "c"}));

    // The digits become the number, with the text before them as prefix and the text after them as
    // suffix, both trimmed. A text without digits is all prefix.
    const struct {
        const char* text;
        const char* prefix;
        const char* number;
        const char* suffix;
    } names[] = {{"PT12A", "PT", "12", "A"},
                 {"125", "", "125", ""},
                 {"ABC", "ABC", "", ""},
                 {" P 7 ", "P", "7", ""}};
    for (const auto& c : names) {
        SCOPED_TRACE(c.text);
        QString prefix = "x", number = "x", suffix = "x";
        SplitNameNumber(c.text, prefix, number, suffix);
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(suffix, c.suffix);
    }

    // A separator at the end adds no empty field, so "a;" gives one field and ";" gives a single
    // empty one.
    const struct {
        const char* text;
        TStringsArray fields;
    } split[] = {{"a;b", {"a", "b"}},
                 {"a;\"b;c\"", {"a", "b", "c"}}, // quotes protect nothing
                 {"a;", {"a"}},
                 {";", {""}}};
    for (const auto& c : split) {
        SCOPED_TRACE(c.text);
        TStringsArray fields{"old"};
        EXPECT_EQ(SplitTextFields(c.text, u';', fields), c.fields.size());
        EXPECT_EQ(fields, c.fields);
    }
    // An empty text returns 0 and leaves the array alone, so a caller must go by the count and not
    // by what the array holds.
    TStringsArray untouched{"old"};
    EXPECT_EQ(SplitTextFields("", u';', untouched), 0);
    EXPECT_EQ(untouched, TStringsArray{"old"});

    // A field that contains the separator is quoted. Splitting the result again does not restore
    // the fields, since SplitTextFields breaks inside quotes and drops the last empty field.
    EXPECT_EQ(JoinTextFields(u';', {"a", "b;c", ""}), "a;\"b;c\";");
    EXPECT_EQ(JoinTextFields(u';', {}), "");
}

// Add returns the index of the new pair, 3 for the fourth. Sorting has to place NaN last
// explicitly, because it compares false with every number and a plain less-than would give no
// consistent order.
TEST(TextNumberRoutines, ExtIntListSortsByTheRealKeepingPairs) {
    TExtIntList list;
    list.Add(3.5, 1);
    list.Add(1.5, 2);
    list.Add(std::nan(""), 3);
    EXPECT_EQ(list.Add(2.5, 4), 3);
    list.Sort();
    // An assertion rather than an expectation: with a wrong count the indexed reads below would
    // throw.
    ASSERT_EQ(list.Count(), 4);
    const double exts[] = {1.5, 2.5, 3.5};
    const std::int32_t ints[] = {2, 4, 1, 3};
    // The loop stops before the NaN, which never equals itself and is tested on its own.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.Ext(i), exts[i]);
    EXPECT_TRUE(std::isnan(list.Ext(3)));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.Int(i), ints[i]);
    // Each setter changes one half of a pair and does not sort again: after 9 is stored at index
    // 0, its integer is still 2.
    list.setExt(0, 9);
    list.setInt(1, 7);
    EXPECT_EQ(list.Int(0), 2);
    EXPECT_EQ(list.Ext(1), 2.5);
    EXPECT_THROW(list.Ext(4), std::out_of_range);
    EXPECT_THROW(list.setInt(-1, 0), std::out_of_range);
}

TEST(TextNumberRoutines, TextExtentAndTranslucentFill) {
    QFont font("DejaVu Sans");
    font.setPixelSize(20);
    const QSize extent = GetTextExtentOfFont("Sorvan", font);
    // The exact size depends on the installed fonts, so the test only relates the two routines to
    // each other and the height to the pixel size.
    EXPECT_EQ(extent.width(), TextWidthOfFont("Sorvan", font));
    EXPECT_GE(extent.height(), 20);
    EXPECT_EQ(GetTextExtentOfFont("", font).width(), 0);

    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Red at opacity 64 of 255 over white leaves red at 255 and brings green to 255 - 64 = 191.
    // The tolerance of 2 allows for rounding in the blend. The painter's own opacity must be back
    // at 1 afterwards.
    FillRectWithOpacity(&painter, QRect(2, 2, 4, 4), Qt::red, 64);
    EXPECT_EQ(painter.opacity(), 1.0);
    painter.end();
    const QColor inside = image.pixelColor(3, 3);
    EXPECT_EQ(inside.red(), 255);
    EXPECT_NEAR(inside.green(), 255 - 64, 2);
    EXPECT_EQ(image.pixelColor(7, 7), QColor(Qt::white));
    // A null painter has to be ignored; the call passes by returning.
    FillRectWithOpacity(nullptr, QRect(0, 0, 1, 1), Qt::red, 64);
}

} // namespace
