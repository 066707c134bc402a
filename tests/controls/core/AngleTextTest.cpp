/*
 * Checks reading and writing of angles as text: decimal degrees or degrees, minutes and seconds,
 * with a leading sign or a hemisphere letter. Table rows pass through ParseAngleText, which
 * returns the value and reports an error position through its last argument, 0 meaning success.
 * Further tests cover the characters used for marks and typing, range checks and formatting with
 * rounding. The last one formats values and parses them back, which ties both directions together.
 */
#include "AngleText.h"
#include "AngleSymbols.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Handed in as the fallback value; no case parses to 99, so getting it back shows that the text
// was refused.
constexpr double Default = 99;

struct ParseCase {
    const char* text;
    double value;
    int err; // -1: any nonzero position
};

void ExpectParse(const ParseCase& c, QChar grd, QChar min, QChar sec) {
    SCOPED_TRACE(c.text);
    // The start value is neither 0 nor a listed position, so a parser that left err alone would
    // fail the rows with an exact err.
    int err = 12345;
    const double value = ParseAngleText(QString::fromUtf8(c.text), grd, min, sec, Default, err);
    if (c.err < 0)
        EXPECT_NE(err, 0);
    else
        EXPECT_EQ(err, c.err);
    EXPECT_NEAR(value, err == 0 ? c.value : Default, 1e-12);
}

TEST(AngleText, ParsesDecimalAndSexagesimalTextsWithHemispheres) {
    const double dms = 45 + 30.0 / 60 + 15.5 / 3600;
    // Positions count from 1: in "12 30" reading stops at the blank, the third character. Digits
    // after the second mark join the seconds, so 1°2'3"4 has 34 seconds. A minus together with S
    // cancels out, so -5S gives 5.
    const ParseCase cases[] = {
        {"45°30'15.5\"N", dms, 0},
        {"45°30'15.5\"S", -dms, 0},
        {"S 45°30'15.5\"", -dms, 0},
        {"45º30’15.5”", dms, 0},
        {"12d30", 12.5, 0},
        {"12o30_15~", 12.5 + 15.0 / 3600, 0},
        {"-0°30'", -0.5, 0}, // the degrees' sign counts even for 0
        {"W 7.25", -7.25, 0},
        {"w,7.25", -7.25, 0},
        {"7.25 e", 7.25, 0},
        {"12.5°N", 12.5, 0},   // the degree sign goes with the letter
        {"12.5°", Default, 1}, // with marks the degrees are whole
        {"12 30", Default, 3}, // without marks one number; stops at the blank
        {"12,5", Default, 3},
        {"N", Default, -1},
        {"  ", Default, -1},
        {"12°75'", 13.25, 0}, // minutes beyond 59 count
        {"1°2'3\"4", 1 + 2.0 / 60 + 34.0 / 3600, 0},
        {"12 ° 30 , 5 '", Default, 1}, // whole minutes only
        {"12°30'15,5\"", 12.5 + 15.5 / 3600, 0},
        {"°°°", Default, 1},
        {"1e400", Default, -1},
        {"--5", Default, -1},
        {"-5S", 5, 0},
    };
    for (const ParseCase& c : cases)
        ExpectParse(c, DegreeChar, MinuteChar, SecondChar);
}

TEST(AngleText, ReadsTheFormatsOwnSigns) {
    // The 15 after the minute sign counts as seconds without a mark of its own, since this format
    // has none: 10 + 30/60 + 15/3600.
    const ParseCase cases[] = {
        {"10#30!", 10.5, 0},
        {"10#30!15", 10.5 + 15.0 / 3600, 0},
        {"10#30", 10.5, 0},
    };
    for (const ParseCase& c : cases)
        ExpectParse(c, u'#', u'!', QChar());
    // A null second sign makes no character a mark.
    EXPECT_TRUE(HasNoAngleMarks(QString(u'1') + QChar() + u'2', u'#', u'!', QChar()));
    EXPECT_FALSE(HasNoAngleMarks("12#", u'#', u'!', QChar()));
    // The letter d is a mark even though the format's own degree sign is #.
    EXPECT_FALSE(HasNoAngleMarks("12d", u'#', u'!', QChar()));
    EXPECT_TRUE(HasNoAngleMarks("", u'#', u'!', QChar()));
}

TEST(AngleText, MarkAndKeyCharacters) {
    const struct {
        char16_t ch;
        // Each row that is a mark is a key too, while digits, blank, tab and hemisphere letters
        // are keys without being marks.
        bool mark, key;
    } cases[] = {
        {u'\u00B0', true, true}, {u'\u00BA', true, true}, {u'\u02DA', true, true},
        {u'd', true, true},      {u'o', true, true},      {u'\u2019', true, true},
        {u'\u201D', true, true}, {u'_', true, true},      {u'~', true, true},
        {u'#', true, true},      {u' ', false, true},     {u'5', false, true},
        {u'n', false, true},     {u'W', false, true},     {u'x', false, false},
        {u',', false, false},    {9, false, true},        {13, false, false},
        {u'D', false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.ch));
        EXPECT_EQ(IsAngleMarkChar(c.ch, u'#', u'\'', u'"'), c.mark);
        EXPECT_EQ(IsAngleKeyChar(c.ch, u'#', u'\'', u'"'), c.key);
    }
}

TEST(AngleText, ValidityAndRange) {
    // 0 means valid, 1 unreadable and 2 outside the range. Equal bounds, here 5 and 5, switch the
    // range check off, so 45 passes.
    EXPECT_EQ(GetAngleValidity("45", DegreeChar, MinuteChar, SecondChar, 5, 5), 0);
    EXPECT_EQ(GetAngleValidity("45", DegreeChar, MinuteChar, SecondChar, 0, 40), 2);
    EXPECT_EQ(GetAngleValidity("abc", DegreeChar, MinuteChar, SecondChar, 0, 40), 1);
    EXPECT_EQ(GetAngleValidity("-45°30'", DegreeChar, MinuteChar, SecondChar, -90, 90), 0);
    // An angle out of range and an unreadable text both give the last argument, 7.
    EXPECT_EQ(TextToAngleInRange("100", DegreeChar, MinuteChar, SecondChar, -90, 90, 7), 7);
    EXPECT_EQ(TextToAngleInRange("S 45", DegreeChar, MinuteChar, SecondChar, -90, 90, 7), -45);
    EXPECT_EQ(TextToAngleInRange("x", DegreeChar, MinuteChar, SecondChar, 0, 0, 7), 7);
}

TEST(AngleText, FormatsDegreesMinutesSecondsWithCarry) {
    // Rounded seconds carry over: 10.99999999 is 10°59'59.999964", which at two decimals becomes
    // 60.00 and so moves up to 11°00'00.00". With plusMinus false the number loses its minus and
    // the plus or minus letter follows at the end.
    const struct {
        double value;
        bool plusMinus;
        char16_t plus, minus;
        int decimals;
        bool clearZeros;
        const char* text;
    } cases[] = {
        {12.5, true, u'+', u'-', 1, false, "12°30'00.0\""},
        {10.99999999, true, u'+', u'-', 2, false, "11°00'00.00\""}, // carry into degrees
        {-12.5, false, u'N', u'S', 0, false, "12°30'0\"S"},         // no leading zero
        {12.5, false, u'N', u'S', 0, false, "12°30'0\"N"},
        {-45.5, true, u'+', u'-', 3, false, "-45°30'00.000\""},
        {45.5083333, true, u'+', u'-', 2, false, "45°30'30.00\""},
        {1.2345, true, u'+', u'-', 3, true, "1°14'04.2\""},
        {0, true, u'+', u'-', 1, false, "0°00'00.0\""},
        {-0.5, false, u'E', u'W', 1, false, "0°30'00.0\"W"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatAngleDMS(c.value, c.plusMinus, DegreeChar, MinuteChar, SecondChar, c.plus,
                                 c.minus, c.decimals, c.clearZeros),
                  QString::fromUtf8(c.text));
    }
    // Null signs write nothing, so the three parts 12, 30 and 00.0 run together.
    EXPECT_EQ(FormatAngleDMS(12.5, true, QChar(), QChar(), QChar(), u'+', u'-', 1, false),
              "123000.0");
}

TEST(AngleText, WrittenAnglesReadBack) {
    for (const double value : {0.0, 1e-9, 12.5, -33.3333333333, 179.999999999, -1e5}) {
        SCOPED_TRACE(value);
        int err = -1;
        const QString text =
            FormatAngleDMS(value, true, DegreeChar, MinuteChar, SecondChar, u'+', u'-', 6, false);
        // The tolerance is half a unit of the sixth decimal of a second, turned into degrees, plus
        // a margin for floating point. So 1e-9 degrees, which is 3.6e-6 seconds, may be written as
        // 0.000004.
        EXPECT_NEAR(ParseAngleText(text, DegreeChar, MinuteChar, SecondChar, Default, err), value,
                    0.5e-6 / 3600 + 1e-12);
        EXPECT_EQ(err, 0);
    }
}

} // namespace
