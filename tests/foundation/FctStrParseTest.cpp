/*
 * Pins which texts are accepted as reals, integers, booleans and version numbers, and what comes
 * back for the others. The tables pass a fallback that no valid row uses, so a rejected text shows
 * up as that fallback. The short forms without a fallback return 0 instead. One test changes the
 * program's number format to show that parsing does not follow it, and uses the NumberFormatTest
 * fixture for that.
 */
#include "FctStrNumbers.h"
#include "NumberFormat.h"
#include "NumberFormatFixture.h"

#include <gtest/gtest.h>

#include <limits>

TEST(FctStrParseTextToNumber, RealsAreStrict) {
    const struct {
        const char* text;
        double value; // 9 stands for "invalid"
    } cases[] = {
        {"1.5", 1.5}, {" 1.5", 1.5},     {"1.5 ", 9},        {"1,5", 9},   {"", 9},
        {"+2", 2},    {"-2.5e3", -2500}, {"2E-2", 0.02},     {".5", 0.5},  {"5.", 5},
        {".", 9},     {"e5", 9},         {"1e", 9},          {"1e+", 9},   {"--1", 9},
        {"0x10", 9},  {"inf", 9},        {"nan", 9},         {"1e400", 9}, {"1e-400", 0},
        {"\t1", 9},   {"1 000", 9},      {"  -0.25", -0.25},
    };
    // Leading blanks pass, but a trailing blank or a leading tab does not. The mantissa needs a
    // digit on at least one side of the point. Overflow such as 1e400 is rejected, while 1e-400
    // underflows to a valid 0.
    for (const auto& c : cases) {
        EXPECT_EQ(TextToRealDef(c.text, 9), c.value) << c.text;
    }
}

TEST(FctStrParseTextToNumber, RealRanges) {
    EXPECT_EQ(TextToReal("1,5"), 0);
    EXPECT_EQ(TextToReal("12.25"), 12.25);
    // TextToReal has a limit of its own far below that of a double: 1.7E306 is refused, -1.6E306
    // passes.
    EXPECT_EQ(TextToReal("1.7E306"), 0);
    EXPECT_EQ(TextToReal("-1.6E306"), -1.6E306);
    EXPECT_EQ(TextToRealRange("5", 0, 5, -1), 5);
    EXPECT_EQ(TextToRealRange("5.001", 0, 5, -1), -1);
    // The last argument decides whether blanks around the number are tolerated.
    EXPECT_TRUE(IsRealTextInRange(" 2.5 ", 0, 3, true));
    EXPECT_FALSE(IsRealTextInRange(" 2.5 ", 0, 3, false));
    EXPECT_FALSE(IsRealTextInRange("3.5", 0, 3, true));
}

TEST_F(NumberFormatTest, ParsingIgnoresTheNumberFormat) {
    NumberFormat::setSeparators(u',', u'.');
    EXPECT_EQ(TextToReal("1.25"), 1.25);
    EXPECT_EQ(TextToReal("1,25"), 0);
    // The grouping character is not skipped, so this is neither 1000 nor 1.
    EXPECT_EQ(TextToInt("1.000"), 0);
}

TEST(FctStrParseTextToNumber, IntegersDecimalAndHexadecimal) {
    const struct {
        const char* text;
        int value; // -99 stands for "invalid"
    } cases[] = {
        {"$1F", 31},
        {"x1f", 31},
        {"X10", 16},
        {"0x10", 16},
        {"0X1a", 26},
        {"-$10", -16},
        {"+12", 12},
        {"  42", 42},
        {"42 ", -99},
        {"4.0", -99},
        {"", -99},
        {"$", -99},
        {"0x", -99},
        {"1F", -99},
        {"$G", -99},
        {"-", -99},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", -99},
        {"-2147483647", -2147483647},
        {"-2147483648", -99},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", -99},
        {"99999999999999999999999", -99},
    };
    // Hexadecimal takes the prefix $, x or 0x, after the sign if there is one. Leading zeros do
    // not mean octal. The smallest int is refused here, though the range form below accepts it.
    for (const auto& c : cases) {
        EXPECT_EQ(TextToIntDef(c.text, -99), c.value) << c.text;
    }
    EXPECT_EQ(TextToInt("$1F"), 31);
    EXPECT_EQ(TextToInt("abc"), 0);
    EXPECT_EQ(TextToIntRange("-2147483648", std::numeric_limits<int>::min(), 0, 1),
              std::numeric_limits<int>::min());
    EXPECT_EQ(TextToIntRange("11", 0, 10, -1), -1);
    EXPECT_TRUE(IsIntTextInRange(" 10 ", 0, 10, true));
    EXPECT_FALSE(IsIntTextInRange(" 10 ", 0, 10, false));
}

TEST(FctStrParseTextToNumber, Int64) {
    EXPECT_EQ(TextToInt64("9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(TextToInt64("-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(TextToInt64("9223372036854775808"), 0);
    // In 64 bits this is a positive number, not -1.
    EXPECT_EQ(TextToInt64("$FFFFFFFF"), 4294967295LL);
    EXPECT_EQ(TextToInt64("$FFFFFFFFFFFFFFFF"), 0);
    EXPECT_EQ(TextToInt64("12x"), 0);
}

TEST(FctStrParseTextToNumber, BoolsVersionsAndMilli) {
    EXPECT_TRUE(TextToBool("", true));
    // The first character decides; the fallback is the opposite value, so it cannot be what comes
    // back.
    EXPECT_FALSE(TextToBool("0abc", true));
    EXPECT_TRUE(TextToBool("1x", false));
    EXPECT_FALSE(TextToBool("yes", false));

    // Each part takes three decimal digits: 17 * 10^9 + 2 * 10^6 + 0 * 10^3 + 3.
    EXPECT_EQ(VersionToNumber("17.2.0.3"), 17002000003LL);
    EXPECT_EQ(VersionToNumber("17.10"), 17010000000LL);
    EXPECT_GT(VersionToNumber("17.10"), VersionToNumber("17.9.9.9"));
    EXPECT_EQ(VersionToNumber(""), 0);
    // Blanks are ignored, the unreadable part counts as 0 and the fifth is dropped: 10^9 + 0 +
    // 3000 + 4.
    EXPECT_EQ(VersionToNumber(" 1 . x . 3 .4.5"), 1000003004LL);

    const struct {
        const char* text;
        qint64 milli;
    } cases[] = {
        {"2.5", 2500},    {"-1.25", -1250},
        {"abc", 0},       {"", 0},
        {"0.0005", 0},    {"0.0015", 2},
        {"1.2345", 1234}, // halves to the even neighbour
        {"1E300", 0},     {"9E15", 9000000000000000000LL},
    };
    // A value whose thousandfold does not fit gives 0; 9E15 still fits, as 9E18 is below the
    // qint64 maximum of about 9.22E18.
    for (const auto& c : cases) {
        EXPECT_EQ(TextToMilli(c.text), c.milli) << c.text;
    }
}
