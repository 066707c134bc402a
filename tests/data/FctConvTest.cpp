/*
 * Checks the conversion of angles and coordinates to and from text, and the splitting of point
 * lines into name, coordinates, height and code. The converters are shared objects reached through
 * AngleConv() and CoordConv(), and tests change their decimals, marks and flags, so the fixture
 * resets them around each test. Within a test the settings accumulate, which makes the order of
 * the expectations matter. The line parsers report through a bool and fill their output arguments
 * on failure too, and the tests hold both.
 */
#include "FctConv.h"

#include <gtest/gtest.h>

namespace {

// Every test starts and ends with the shared converters at their defaults.
class FctConvTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        // Assigning a fresh object through the returned reference drops all settings at once.
        // Doing so in TearDown too keeps changed settings from reaching tests outside this
        // fixture.
        AngleConv() = TAngleConv();
        CoordConv() = TCoordConv();
    }
};

const QString Deg = QStringLiteral("\u00B0");

TEST_F(FctConvTest, AngleTextsWithHemisphereLettersAndSigns) {
    struct Case {
        const char16_t* text;
        double value;
    };
    // Signs and letters give the same result: S and W negate like a minus, and the minus of
    // "-0°30'0" survives the zero degrees to give -0.5. A comma is a decimal sign in the seconds
    // only. In "1°2'3'4" the digits after the repeated minute mark run on, so 3 and 4 make 34
    // seconds.
    const Case cases[] = {
        {u"45.5", 45.5},
        {u"N45.5", 45.5},
        {u"n 45.5", 45.5},
        {u"45.5N", 45.5},
        {u"45.5\u00B0N", 45.5},
        {u"S45.5", -45.5},
        {u"45.5W", -45.5},
        {u"-45.5", -45.5},
        {u"45\u00B030'15.5\"", 45.5043055555556},
        {u"45d30'15,5", 45.5043055555556},
        {u"-0\u00B030'0", -0.5},
        {u"1\u00B02'3'4", 1 + 2 / 60.0 + 34 / 3600.0},
        {u"E, 12\u00B030'", 12.5},
    };
    for (const Case& c : cases) {
        // Starting at -1 proves that success writes 0. The default 7 equals none of the expected
        // values, so a silent fallback would show.
        int er = -1;
        EXPECT_NEAR(TextToAngle(QString::fromUtf16(c.text), 7, er), c.value, 1e-10)
            << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(er, 0) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST_F(FctConvTest, BadAngleTextsGiveDefaultAndError) {
    for (const char16_t* text : {u"45,5", u"45 30 15.5", u"", u"12x", u"1\u00B0x'", u"N"}) {
        int er = 0;
        EXPECT_EQ(TextToAngle(QString::fromUtf16(text), 7, er), 7)
            << QString::fromUtf16(text).toStdString();
        EXPECT_NE(er, 0) << QString::fromUtf16(text).toStdString();
    }
    int er = 0;
    // With 0 as the default the returned value looks like a real angle, so only er tells the
    // caller that the text was refused.
    TextToAngle(QStringLiteral("45,5"), 0, er);
    EXPECT_EQ(er, 3);
}

TEST_F(FctConvTest, WritesDegreesMinutesSeconds) {
    TAngleConv& conv = AngleConv();
    // The flag picks the letters: true writes N or S, false E or W. With a letter the number loses
    // its minus sign.
    EXPECT_EQ(conv.GetValue(12.5, true), "12" + Deg + "30'00.000000\"N");
    EXPECT_EQ(conv.GetValue(-12.5, false), "12" + Deg + "30'00.000000\"W");
    EXPECT_EQ(conv.GetValueDMS(-12.5, false, true), "-12" + Deg + "30'00.000000\"");
    EXPECT_EQ(conv.GetValue(45.5043055555556, true), "45" + Deg + "30'15.500000\"N");
    conv.SetNrZecSec(2);
    EXPECT_EQ(conv.GetFixedValue(12.5, true), "12" + Deg + "30'00.00\"N");
    // Rounding has to carry: the seconds are 59.99999964, which two decimals turn into 60.00, so
    // minutes and degrees must move up to 11°00'00.00" instead of showing 60 seconds.
    EXPECT_EQ(AngleToDmsFixed(10.9999999999, false, Deg[0], u'\'', u'"', u'N', u'S', 2),
              "11" + Deg + "00'00.00\"N");
    conv.SetChSec(QChar());
    EXPECT_EQ(conv.GetFixedValue(12.5, true), "12" + Deg + "30'00.00N");
    conv.SetChGrd(u'd');
    // A null character means different things here: it removes the seconds mark but brings back
    // the degree sign in place of the "d".
    conv.SetChGrd(QChar());
    EXPECT_EQ(conv.ChGrd(), Deg[0]);
    conv.setWriteGrdDec(true);
    // Decimal degrees drop the letter and use the degree decimals, which are 8 because the seconds
    // were set to 2.
    EXPECT_EQ(conv.GetFixedValue(12.5, true), "12.50000000");
    conv.setClearZeros(false);
    EXPECT_EQ(conv.GetValue(12.5, true), "12.500000000000000");
}

TEST_F(FctConvTest, SecondDecimalsSetDegreeDecimals) {
    TAngleConv& conv = AngleConv();
    conv.SetNrZecSec(3);
    EXPECT_EQ(conv.NrZecGrd(), 9);
    // The degree decimals follow the seconds decimals plus 6, so the 20 passed here is ignored and
    // 2 gives 8. Null marks behave as in the setters: the degree mark returns to its default, the
    // seconds mark stays empty.
    TAngleConvParams p{2, 20, false, QChar(), u'm', QChar()};
    conv.SetAngleConvParams(p);
    EXPECT_EQ(conv.NrZecGrd(), 8);
    EXPECT_EQ(conv.ChGrd(), Deg[0]);
    EXPECT_EQ(conv.ChMin(), QChar(u'm'));
    EXPECT_TRUE(conv.ChSec().isNull());
    EXPECT_FALSE(conv.UseNSEW());
}

TEST_F(FctConvTest, WrittenAnglesReadBack) {
    TAngleConv& conv = AngleConv();
    for (double angle : {0.0, 1e-7, -33.25, 89.999999, -179.5, 12.3456789}) {
        for (bool nsew : {true, false}) {
            conv.setUseNSEW(nsew);
            int er = -1;
            // Six decimals of a second are steps of about 2.8e-10 degrees, so rounding stays
            // within the tolerance. The value -179.5 is written as a latitude, which shows that
            // writing applies no range check.
            EXPECT_NEAR(conv.GetValue(conv.GetValue(angle, true), er), angle, 1e-9);
            EXPECT_EQ(er, 0);
        }
    }
}

TEST_F(FctConvTest, CoordinateTexts) {
    TCoordConv& conv = CoordConv();
    EXPECT_EQ(conv.GetValue(1.5), "1.5000");
    EXPECT_EQ(conv.GetFixedValue(1.5), "1.5000");
    conv.setClearZeros(false);
    EXPECT_EQ(conv.GetValue(1.5), "1.500000000");
    // Each coordinate type has its own decimals: after the switch SetNrZec changes NrZecHe.
    conv.setCoordType(ctGeo);
    EXPECT_EQ(conv.GetNrZec(), 3);
    conv.SetNrZec(1);
    EXPECT_EQ(conv.CoordConvParams().NrZecHe, 1);
    // 2.25 is exact in binary, so this is a true tie and must round away from zero; rounding to
    // even would give 2.2.
    EXPECT_EQ(conv.GetFixedValue(2.25), "2.3");
    EXPECT_EQ(conv.GetValue(QStringLiteral("12.5")), 12.5);
    // A number this large is refused although a double can hold it. Refused text reads as 0, so a
    // caller cannot tell it from a real zero.
    EXPECT_EQ(conv.GetValue(QStringLiteral("2E307")), 0);
    EXPECT_EQ(conv.GetValue(QStringLiteral("abc")), 0);
}

TEST_F(FctConvTest, BlankPointLines) {
    struct Case {
        const char* line;
        bool ok;
        const char* name;
        double a, b, h;
        const char* code;
    };
    // The number after the coordinates is a height only with a decimal point: "45.0" is one, while
    // "45" opens the code, whose parts are joined by underscores. A missing code becomes one
    // blank. A refused line comes back whole as the name, with zeros and an empty code.
    const Case cases[] = {
        {"P1 100 200 45 CODE X", true, "P1", 100, 200, 0, "45_CODE_X"},
        {"P1 100 200 45.0 CODE", true, "P1", 100, 200, 45, "CODE"},
        {"P1 X=100.5 Y=200.25", true, "P1", 100.5, 200.25, 0, " "},
        {"\"P 1\" 1 2", true, "P 1", 1, 2, 0, " "},
        {"P1 100", false, "P1 100", 0, 0, 0, ""},
        {"P1,100,200", false, "P1,100,200", 0, 0, 0, ""},
        {"\"P1 100 200", false, "\"P1 100 200", 0, 0, 0, ""},
        {"   ", false, "   ", 0, 0, 0, ""},
        {"PLACES_NAME 1 2", false, "PLACES_NAME 1 2", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        QString name, code;
        // The -1 values show that a refused line also overwrites the outputs.
        double a = -1, b = -1, h = -1;
        EXPECT_EQ(ParseBlankPointLine(c.line, name, a, b, h, code, true), c.ok) << c.line;
        EXPECT_EQ(name, c.name) << c.line;
        EXPECT_EQ(a, c.a) << c.line;
        EXPECT_EQ(b, c.b) << c.line;
        EXPECT_EQ(h, c.h) << c.line;
        EXPECT_EQ(code, c.code) << c.line;
    }
}

TEST_F(FctConvTest, DelimitedPointLines) {
    QString name, code;
    double a = 0, b = 0, h = 0;
    // The comma is accepted although the separator passed is a semicolon; a tab is not, as the bad
    // lines below show.
    ASSERT_TRUE(ParseDelimPointLine("P1,100,200", u';', name, a, b, h, code, true));
    EXPECT_EQ(name, "P1");
    EXPECT_EQ(a, 100);
    EXPECT_EQ(b, 200);
    ASSERT_TRUE(ParseDelimPointLine("\"P 1\";100;200;5;A B", u';', name, a, b, h, code, true));
    EXPECT_EQ(name, "P 1");
    EXPECT_EQ(h, 5);
    EXPECT_EQ(code, "A B");
    ASSERT_TRUE(ParseDelimPointLine4("P2;1;2;K", u';', name, a, b, code, false));
    EXPECT_EQ(code, "K");
    ASSERT_TRUE(ParseDelimPointLine3("P3;1;2;x", u';', name, a, b));
    EXPECT_EQ(name, "P3");
    for (const char* bad : {"P1\t100\t200", "P1;x;2", ";1;2", "ENT_POLYGON;1;2", "\"", ""}) {
        EXPECT_FALSE(ParseDelimPointLine(bad, u';', name, a, b, h, code, true)) << bad;
        EXPECT_EQ(name, bad);
    }
    // The last flag decides: true refuses this name, false lets it through.
    EXPECT_TRUE(ParseDelimPointLine("ENT_POLYGON;1;2", u';', name, a, b, h, code, false));
}

TEST_F(FctConvTest, GeographicPointLines) {
    QString name, code;
    double lat = 0, lon = 0, h = 0;
    ASSERT_TRUE(ParseBlankGeoLine("G1 45\u00B030'N 12.5E 100.5 TREE", name, lat, lon, h, code,
                                  false, true));
    EXPECT_EQ(name, "G1");
    EXPECT_DOUBLE_EQ(lat, 45.5);
    EXPECT_DOUBLE_EQ(lon, 12.5);
    EXPECT_DOUBLE_EQ(h, 100.5);
    EXPECT_EQ(code, "TREE");
    // The flag before the last tells the order: true means longitude first, so -45.5 becomes the
    // latitude.
    ASSERT_TRUE(ParseBlankGeoLine("G2 12.5 -45.5", name, lat, lon, h, code, true, true));
    EXPECT_DOUBLE_EQ(lat, -45.5);
    EXPECT_DOUBLE_EQ(lon, 12.5);
    EXPECT_FALSE(ParseBlankGeoLine("G3 12.5", name, lat, lon, h, code, false, true));
    ASSERT_TRUE(ParseDelimGeoLine("G4;S10;20W;3;C D", u';', name, lat, lon, h, code, false, true));
    EXPECT_DOUBLE_EQ(lat, -10);
    EXPECT_DOUBLE_EQ(lon, -20);
    EXPECT_EQ(code, "C D");
    EXPECT_FALSE(ParseDelimGeoLine("G5;10,5;20", u';', name, lat, lon, h, code, false, true));
    // Unlike the plane parsers, a refused geographic line gives back the name it found and not the
    // whole line.
    EXPECT_EQ(name, "G5");
}

TEST_F(FctConvTest, GridRowFields) {
    QString name, code;
    double x = 0, y = 0, z = 0;
    // The first number lands in y and the second in x. The unreadable height counts as 0 because
    // the last flag is false; with true the same field makes the row fail.
    ASSERT_TRUE(ParseCooFields(" P ", "1", "2", "x", " K ", name, x, y, z, code, true, false));
    EXPECT_EQ(name, "P");
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(z, 0);
    EXPECT_EQ(code, "K");
    EXPECT_FALSE(ParseCooFields("P", "1", "2", "x", "", name, x, y, z, code, false, true));
    EXPECT_FALSE(ParseCooFields("", "1", "2", "3", "", name, x, y, z, code, false, true));
    EXPECT_FALSE(ParseCooFields("P", "1", "2E307", "3", "", name, x, y, z, code, false, false));

    double lat = 0, lon = 0, h = 0;
    // A latitude above 90 is refused, yet the outputs hold the values read.
    EXPECT_FALSE(ParseGeoCooFields("G", "91", "10", "5", "C", false, name, lat, lon, h, code));
    EXPECT_EQ(name, "G");
    EXPECT_EQ(lat, 91);
    EXPECT_EQ(lon, 10);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(code, "C");
    // Longitude comes first here, so 170 is valid, and an empty height is no error.
    EXPECT_TRUE(ParseGeoCooFields("G", "170", "80", "", "", true, name, lat, lon, h, code));
    EXPECT_EQ(lat, 80);
    EXPECT_FALSE(ParseGeoCooFields("G", "x", "80", "", "", false, name, lat, lon, h, code));
}

} // namespace
