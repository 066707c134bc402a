#include "FontMeasure.h"
#include "SystemFonts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Design units of DejaVu Sans and Liberation Sans (2048 per em): typographic
// ascent and descent, and per glyph the advance and the black box from xMin to
// xMax.
struct GlyphUnits {
    double advance, xMin, xMax;
};
constexpr double dejaVuAscent = 1556, dejaVuDescent = 492;
constexpr GlyphUnits dejaVuH{1540, 201, 1339}, dejaVuI{604, 201, 403}, dejaVuBlank{651, 0, 0};
constexpr double liberationAscent = 1491;
constexpr GlyphUnits liberationH{1479, 168, 1312};

// Outlines are read at 1/64 pixel of a 72-pixel height.
constexpr double tolerance = 1e-3;

struct WidthCase {
    const char* face;
    const char* text;
    double factor, firstA, lastC, descent;
};

TEST(FontMeasure, WidthFactorFromBearingsAndBlackBoxes) {
    const WidthCase cases[] = {
        // One character: its black box.
        {"DejaVu Sans", "H", (dejaVuH.xMax - dejaVuH.xMin) / dejaVuAscent,
         dejaVuH.xMin / dejaVuAscent, (dejaVuH.advance - dejaVuH.xMax) / dejaVuAscent,
         dejaVuDescent / dejaVuAscent},
        // Inner bearings count, the outer ones do not.
        {"DejaVu Sans", "HI", (dejaVuH.advance - dejaVuH.xMin + dejaVuI.xMax) / dejaVuAscent,
         dejaVuH.xMin / dejaVuAscent, (dejaVuI.advance - dejaVuI.xMax) / dejaVuAscent,
         dejaVuDescent / dejaVuAscent},
        // Units between the first and the last count whole.
        {"DejaVu Sans", "HIH",
         (dejaVuH.advance - dejaVuH.xMin + dejaVuI.advance + dejaVuH.xMax) / dejaVuAscent,
         dejaVuH.xMin / dejaVuAscent, (dejaVuH.advance - dejaVuH.xMax) / dejaVuAscent,
         dejaVuDescent / dejaVuAscent},
        // Arial is measured in its installed equivalent.
        {"Arial", "H", (liberationH.xMax - liberationH.xMin) / liberationAscent,
         liberationH.xMin / liberationAscent,
         (liberationH.advance - liberationH.xMax) / liberationAscent, 431 / liberationAscent},
        // Nothing black: 1, with the bearings relative to the ascent all the same.
        {"DejaVu Sans", " ", 1, 0, dejaVuBlank.advance / dejaVuAscent,
         dejaVuDescent / dejaVuAscent},
        {"DejaVu Sans", "", 0, 0, 0, 0},
    };
    // Measured twice: the second time every unit is known.
    for (int round = 0; round < 2; ++round)
        for (const WidthCase& c : cases) {
            double firstA = -1, lastC = -1, descent = -1;
            EXPECT_NEAR(GetTextWidthFactor(c.text, c.face, firstA, lastC, descent), c.factor,
                        tolerance)
                << c.face << " '" << c.text << "' round " << round;
            EXPECT_NEAR(firstA, c.firstA, tolerance) << c.text;
            EXPECT_NEAR(lastC, c.lastC, tolerance) << c.text;
            EXPECT_NEAR(descent, c.descent, tolerance) << c.text;
        }
}

TEST(FontMeasure, ScaledWidthsFollowHeightAndWidthFactor) {
    double firstA = 0, lastC = 0, descent = 0;
    const double factor = GetTextWidthFactor("HI", "DejaVu Sans", firstA, lastC, descent);
    double scaledA = 0, scaledC = 0, scaledDescent = 0;
    EXPECT_DOUBLE_EQ(
        GetTextWidthFactorScaled("HI", 2.5, 0.8, "DejaVu Sans", scaledA, scaledC, scaledDescent),
        factor * 2.5 * 0.8);
    EXPECT_DOUBLE_EQ(scaledA, firstA * 2.5 * 0.8);
    EXPECT_DOUBLE_EQ(scaledC, lastC * 2.5 * 0.8);
    EXPECT_DOUBLE_EQ(scaledDescent, descent * 2.5);
    EXPECT_DOUBLE_EQ(GetTextWidthScaled("HI", 2.5, 0.8, "DejaVu Sans"), factor * 2.5 * 0.8);
    EXPECT_EQ(GetTextWidthScaled("", 2.5, 0.8, "DejaVu Sans"), 0);
}

TEST(FontMeasure, AFaceNameChangedInPlaceNamesTheNewFace) {
    // Two faces whose names have the same length: the second written over
    // the first in the same string.
    QString face = QString::fromLatin1("DejaVu Sans Mono");
    double firstA = 0, lastC = 0, descent = 0;
    const double mono = GetTextWidthFactor("H", face, firstA, lastC, descent);
    face.replace(0, face.size(), QLatin1String("Liberation Serif"));
    const double serif =
        GetTextWidthFactor("H", QString::fromLatin1("Liberation Serif"), firstA, lastC, descent);
    ASSERT_NE(serif, mono);
    EXPECT_EQ(GetTextWidthFactor("H", face, firstA, lastC, descent), serif);
}

TEST(FontMeasure, GlyphsAFontLacks) {
    // DejaVu Sans Mono has ș but not ả or Ả.
    const QString text = QString::fromUtf8("șả-Ả");
    EXPECT_TRUE(FontLacksGlyphs("DejaVu Sans Mono", text));
    EXPECT_EQ(ReplaceMissingGlyphs("DejaVu Sans Mono", text), QString::fromUtf8("șa-A"));
    EXPECT_FALSE(FontLacksGlyphs("DejaVu Sans", text));
    EXPECT_EQ(ReplaceMissingGlyphs("DejaVu Sans", text), text);
    EXPECT_FALSE(FontLacksGlyphs("DejaVu Sans Mono", ""));
    EXPECT_FALSE(FontLacksGlyphs("", text));
    EXPECT_EQ(ReplaceMissingGlyphs("", text), text);
    // Each half of a surrogate pair is a unit the font cannot show.
    EXPECT_EQ(ReplaceMissingGlyphs("DejaVu Sans", QString::fromUtf8("a😀")), "a??");
}

TEST(FontMeasure, UnitsNextToPrintableAsciiAreLookedUp) {
    // DejaVu Sans shows every printable ASCII character, but neither the
    // unit 31 nor DEL just outside them.
    const QString printable = QString::fromLatin1(" !09AZaz}~");
    EXPECT_FALSE(FontLacksGlyphs("DejaVu Sans", printable));
    EXPECT_TRUE(FontLacksGlyphs("DejaVu Sans", printable + u'\x1f'));
    EXPECT_TRUE(FontLacksGlyphs("DejaVu Sans", printable + u'\x7f'));
}

// What a face measures is kept for every thread: threads measuring in
// several faces at once each find what this thread finds, face by face.
TEST(FontMeasure, ThreadsMeasureAsOneThreadDoes) {
    struct Measured {
        double factor = 0, firstA = 0, lastC = 0, descent = 0;
        bool lacks = false;
        bool operator==(const Measured&) const = default;
    };
    const QString faces[] = {"DejaVu Sans", "DejaVu Sans Mono", "Liberation Serif", "Arial"};
    const QString texts[] = {"H", "247.004", QString::fromUtf8("șả-Ả ~"), "K1 B3"};
    const auto measureAll = [&] {
        std::vector<Measured> all;
        for (const QString& face : faces)
            for (const QString& text : texts) {
                Measured m;
                m.factor = GetTextWidthFactor(text, face, m.firstA, m.lastC, m.descent);
                m.lacks = FontLacksGlyphs(face, text);
                all.push_back(m);
            }
        return all;
    };
    std::vector<std::vector<Measured>> onThreads(4);
    {
        std::vector<std::jthread> threads;
        for (auto& measured : onThreads)
            threads.emplace_back([&] { measured = measureAll(); });
    }
    const std::vector<Measured> here = measureAll();
    for (const auto& measured : onThreads)
        EXPECT_TRUE(measured == here);
    // Faces differ, so a face taken for another shows.
    EXPECT_FALSE(here[0] == here[4]);
}

// A thread keeps 64 faces and lets all go when one more comes: the faces
// found last go too, and a face measured again is looked up afresh (under
// AddressSanitizer, a face let go and still used shows).
TEST(FontMeasure, FacesLetGoAreLookedUpAfresh) {
    const QString face = QString::fromLatin1("DejaVu Sans Mono");
    double firstA = 0, lastC = 0, descent = 0;
    const double mono = GetTextWidthFactor("H", face, firstA, lastC, descent);
    double again = 0;
    std::jthread([&] {
        double a = 0, c = 0, d = 0;
        for (int i = 0; i < 63; ++i)
            GetTextWidthFactor("H", QStringLiteral("No Such Face %1").arg(i), a, c, d);
        GetTextWidthFactor("H", face, a, c, d);
        // The 65th face: all are let go.
        GetTextWidthFactor("H", QStringLiteral("DejaVu Sans"), a, c, d);
        again = GetTextWidthFactor("H", face, a, c, d);
    }).join();
    EXPECT_EQ(again, mono);
}

TEST(FontMeasure, ScreenWidthsOfNamedFonts) {
    const int wide = TextWidthOfFontName("WWWW", "Liberation Sans", 12);
    EXPECT_GT(wide, TextWidthOfFontName("iiii", "Liberation Sans", 12));
    EXPECT_GT(TextWidthOfFontName("WWWW", "Liberation Sans", 24), wide);
    // Arial and its equivalent have the same widths; Courier New is fixed-pitch.
    EXPECT_EQ(TextWidthOfFontName("WWWW", "Arial", 12), wide);
    EXPECT_EQ(TextWidthOfFontName("iiii", "Courier New", 12),
              TextWidthOfFontName("WWWW", "Courier New", 12));
    EXPECT_EQ(TextWidthOfFontName("", "Arial", 12), 0);
    QFont font = FontOfFace("Liberation Sans");
    font.setPointSize(12);
    EXPECT_EQ(TextWidthOfFont("WWWW", font), wide);
}

TEST(FontMeasure, AscentOfThePainterFont) {
    EXPECT_EQ(GetDCFontAscent(nullptr), 0);
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter idle;
    EXPECT_EQ(GetDCFontAscent(&idle), 0);
    QPainter painter(&image);
    QFont font = FontOfFace("DejaVu Sans");
    font.setPixelSize(100);
    painter.setFont(font);
    // The ascent of the font's horizontal header: 1901 of 2048 units.
    EXPECT_NEAR(GetDCFontAscent(&painter), 100 * 1901 / 2048.0, 1);
}

TEST(SystemFonts, FindsFacesFamiliesAndSubstitutes) {
    struct Case {
        const char* name;
        const char* face;
    };
    const Case cases[] = {
        {"liberation sans bold", "Liberation Sans Bold"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"Liberation Serif", "Liberation Serif"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"SEGOE UI LIGHT", "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        const TInstalledFont* font = FindInstalledFont(c.name);
        ASSERT_NE(font, nullptr) << c.name;
        // Where the Windows font itself is installed, it is found instead.
        if (font->Family.compare(c.name, Qt::CaseInsensitive) != 0) {
            EXPECT_EQ(font->Face, c.face) << c.name;
        }
    }
    EXPECT_EQ(FindInstalledFont("No Such Face"), nullptr);
    EXPECT_EQ(FindInstalledFont(""), nullptr);
    EXPECT_TRUE(FontHasUnicodeRanges("DejaVu Sans"));
    EXPECT_FALSE(FontHasUnicodeRanges("No Such Face"));
    const QFont bold = FontOfFace("Liberation Sans Bold");
    EXPECT_EQ(bold.family(), "Liberation Sans");
    EXPECT_EQ(bold.styleName(), "Bold");
}

} // namespace
