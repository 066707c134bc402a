/*
 * Pins the text that the number formatting functions give for reals, integers and booleans. Most
 * tests walk a table or a list of calls and compare with literal text. The decimal and grouping
 * separators are settings shared by the whole program, so a test that changes them affects each
 * later call until they are set again. SetPointDecimalSeparator brings back the decimal point
 * without grouping in the middle of a test.
 */
#include "FctStrNumbers.h"
#include "NumberFormat.h"
#include "NumberFormatFixture.h"

#include <cmath>
#include <limits>

using FctStrFormatFloat = NumberFormatTest;

TEST_F(FctStrFormatFloat, FixedNotationWidthsAndRounding) {
    const struct {
        double value;
        // With width 0 the decimals are an upper limit and at least one digit stays after the
        // point: 12.0 with 2 decimals gives "12.0", not "12.00". With width 1 the decimals are
        // exact, and a larger width pads on the left. Negative decimals act as 0.
        int width, decimals;
        const char* text;
    } cases[] = {
        {1234.5, 0, 3, "1234.5"},
        {1234.5, 1, 3, "1234.500"},
        {1234.5, 10, 3, "  1234.500"},
        {1234.5, 3, 3, "1234.500"}, // never cut
        {1234.5, -4, 1, "1234.5"},
        {-0.004, 1, 2, "0.00"},
        {0.125, 1, 2, "0.13"},
        {-0.125, 1, 2, "-0.13"}, // half away from zero
        {1.005, 1, 2, "1.00"},   // the double lies below 1.005
        {2.5, 1, 0, "3"},
        {0.5, 1, 0, "1"},
        {0.4, 1, 0, "0"},
        {9.9999, 1, 2, "10.00"},
        {0.0, 0, 3, "0.0"},
        {12.0, 0, 2, "12.0"},
        {1E17, 1, 2, "1E17"},
        {-1.5E20, 0, 2, "-1.5E20"}, // general notation keeps its exponent
        {1234567890123456.0, 1, 2, "1234567890123456.00"},
        {0.1, 1, 20, "0.10000000000000000000"},
        {1.0 / 3.0, 1, 20, "0.33333333333333330000"},
        {123456.789, 1, 14, "123456.78900000000000"},
        {5E-324, 1, 3, "0.000"},
        {7.0, 1, -2, "7"},
        {std::numeric_limits<double>::infinity(), 1, 2, "INF"},
        {-std::numeric_limits<double>::infinity(), 8, 2, "    -INF"},
        {std::nan(""), 1, 2, "NAN"},
    };
    // Ties go away from zero (0.125 gives 0.13), and a result that rounds to zero drops its sign
    // (-0.004 gives 0.00). About 16 significant digits are kept and the rest filled with zeros, as
    // 1/3 with 20 decimals shows.
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToTextFixed(c.value, c.width, c.decimals), QString::fromLatin1(c.text))
            << c.value << " width " << c.width << " decimals " << c.decimals;
    }
}

TEST_F(FctStrFormatFloat, GeneralNotation) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.00001, "1E-5"},
        {100, "100"},
        {0, "0"},
        {12.5, "12.5"},
        {0.0001, "0.0001"},
        {-0.000015, "-1.5E-5"},
        {1E16, "1E16"},
        {9999999999999998.0, "9999999999999998"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789.125, "123456789.125"},
        {6.02214076E23, "6.02214076E23"},
        {-2.5E-300, "-2.5E-300"},
    };
    // Sixteen significant digits hide the error of the sum 0.1 + 0.2. The exponent form starts at
    // 1E16 and comes back for values under 0.0001, so 0.0001 itself is still written out.
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToTextGen(c.value), QString::fromLatin1(c.text)) << c.value;
    }
}

TEST_F(FctStrFormatFloat, SeparatorsComeFromTheProgramSettings) {
    // The first argument is the decimal separator, the second the grouping one.
    NumberFormat::setSeparators(u',', u'.');
    EXPECT_EQ(FloatToTextFixed(1234.5, 1, 2), QStringLiteral("1234,50"));
    EXPECT_EQ(FloatToTextNum(1234567.5, 1, true), QStringLiteral("1.234.567,5"));
    EXPECT_EQ(FloatToTextNum(-123456.5, 1, true), QStringLiteral("-123.456,5"));
    EXPECT_EQ(FloatToTextNum(100000, 1, true), QStringLiteral("100.000,0"));
    EXPECT_EQ(FloatToTextNum(999.5, 1, true), QStringLiteral("999,5"));
    EXPECT_EQ(FloatToTextNum(-0.25, 2, true), QStringLiteral("-0,25"));
    EXPECT_EQ(FloatToTextNum(1234567.5, 1, false), QStringLiteral("1234567,5"));
    EXPECT_EQ(FloatToTextGen(0.25), QStringLiteral("0,25"));
    // Zero is written with a point even while the decimal separator is a comma.
    EXPECT_EQ(FloatToTextZero(0), QStringLiteral("0.0"));
    EXPECT_EQ(FloatToTextZero(0.5), QStringLiteral("0,5"));
    EXPECT_EQ(FloatToTextNoDotZero(12, 1, 1), QStringLiteral("12"));
    EXPECT_EQ(TrimTrailingZeros("5,000"), QStringLiteral("5,0"));
    // With a comma active the point is no decimal separator, so these zeros are not trimmed.
    EXPECT_EQ(TrimTrailingZeros("5.000"), QStringLiteral("5.000"));

    SetPointDecimalSeparator();
    // Grouping is asked for, but no grouping separator is set any more.
    EXPECT_EQ(FloatToTextNum(1234567.5, 1, true), QStringLiteral("1234567.5"));
}

TEST_F(FctStrFormatFloat, DerivedFormats) {
    EXPECT_EQ(FloatToTextDec(2.345, 2), QStringLiteral("2.35"));
    EXPECT_EQ(FloatToTextNumAuto(1.5, 3, false, true), QStringLiteral("1.500"));
    EXPECT_EQ(FloatToTextNumAuto(1.5, 3, false, false), QStringLiteral("1.500"));
    // The decimals are a minimum here: 1.23456 keeps its five places, while 1.5 with 3 is filled
    // up to 1.500.
    EXPECT_EQ(FloatToTextNumAuto(1.23456, 2, false, false), QStringLiteral("1.23456"));
    EXPECT_EQ(FloatToTextNumAuto(0.1, 0, false, false), QStringLiteral("0.1"));
    NumberFormat::setSeparators(u'.', u' ');
    EXPECT_EQ(FloatToTextNumAuto(12345.5, 0, false, false), QStringLiteral("12 345.5"));
    SetPointDecimalSeparator();

    // The third argument limits how far zeros are trimmed: 2.5000 shrinks to two places, not to
    // 2.5.
    EXPECT_EQ(FloatToTextTrimmed(2.5, 4, 2, true), QStringLiteral("2.50"));
    EXPECT_EQ(FloatToTextTrimmed(2.5, 4, 2, false), QStringLiteral("2.5000"));
    // The sign counts towards the width and stays ahead of the zeros: "-0007.25" has 8 characters.
    EXPECT_EQ(FloatToTextZeroPad(-7.25, 8, 2), QStringLiteral("-0007.25"));
    EXPECT_EQ(FloatToTextZeroPad(-1.5, 6, 1), QStringLiteral("-001.5"));
    EXPECT_EQ(FloatToTextZeroPad(3.5, 2, 1), QStringLiteral("3.5"));
    EXPECT_EQ(FloatToTextNoDotZero(12, 1, 1), QStringLiteral("12"));
    EXPECT_EQ(FloatToTextNoDotZero(12.5, 1, 1), QStringLiteral("12.5"));
    // A fraction is dropped when it is all zeros; 12.50 keeps its last zero.
    EXPECT_EQ(FloatToTextNoDotZero(12.5, 1, 2), QStringLiteral("12.50"));
    EXPECT_EQ(FloatToTextZero(0), QStringLiteral("0.0"));
    EXPECT_EQ(FloatToTextZero(-0.0), QStringLiteral("0.0"));
}

TEST_F(FctStrFormatFloat, TrimTrailingZeros) {
    EXPECT_EQ(TrimTrailingZeros("12.500"), QStringLiteral("12.5"));
    EXPECT_EQ(TrimTrailingZeros("12.000"), QStringLiteral("12.0"));
    EXPECT_EQ(TrimTrailingZeros("5.000"), QStringLiteral("5.0"));
    // Without a decimal separator the zeros belong to the integer and must stay, as must those of
    // an exponent.
    EXPECT_EQ(TrimTrailingZeros("500"), QStringLiteral("500"));
    EXPECT_EQ(TrimTrailingZeros("1.5E20"), QStringLiteral("1.5E20"));
    EXPECT_EQ(TrimTrailingZeros("."), QStringLiteral("."));
    EXPECT_EQ(TrimTrailingZerosMin("5.1000", 2), QStringLiteral("5.10"));
    EXPECT_EQ(TrimTrailingZerosMin("5.1000", 0), QStringLiteral("5.1"));
    // A minimum of 0 still leaves one decimal, and a minimum above the present digits adds none.
    EXPECT_EQ(TrimTrailingZerosMin("5.0000", 0), QStringLiteral("5.0"));
    EXPECT_EQ(TrimTrailingZerosMin("5.1", 3), QStringLiteral("5.1"));
}

TEST_F(FctStrFormatFloat, IntegersAndBooleans) {
    EXPECT_EQ(IntToText(-42), QStringLiteral("-42"));
    EXPECT_EQ(IntToTextPad(42, 5), QStringLiteral("   42"));
    EXPECT_EQ(IntToTextPad(123456, 3), QStringLiteral("123456"));
    EXPECT_EQ(IntToTextZeroPad(42, 5), QStringLiteral("00042"));
    // The zeros go before the whole text, sign included, while FloatToTextZeroPad keeps the sign
    // first.
    EXPECT_EQ(IntToTextZeroPad(-5, 3), QStringLiteral("0-5"));
    EXPECT_EQ(BoolToTextOf(true, "No", "Yes", false), QStringLiteral("Yes"));
    // The last argument turns the chosen word into lower case.
    EXPECT_EQ(BoolToTextOf(false, "No", "Yes", true), QStringLiteral("no"));
    EXPECT_EQ(BoolToDigit(true), QStringLiteral("1"));
    EXPECT_EQ(BoolToDigit(false), QStringLiteral("0"));
}
