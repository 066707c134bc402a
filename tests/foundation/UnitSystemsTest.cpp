/*
 * Checks conversion between unit system 0 (metric) and 1 (imperial), from the bare factors through
 * rounded lengths and value texts to the global size variables. Small lengths go between
 * millimetres and inches, drawing lengths between metres and feet. A pair other than 0 and 1 in
 * either order has the factor 1. SetUnitSizes writes to globals, so its results stay in force
 * until the next call.
 */
#include "UnitSystems.h"
#include "UnitSizes.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(UnitSystems, FactorsBetweenSystems) {
    struct Case {
        int from, to;
        double scale, mmInch, meterFeet;
    };
    // The scale between the systems is its own ratio, 1.2 one way and 1 / 1.2 back, and doesn't
    // follow from the length factors. One foot is 304.8 mm, hence 1000 / 304.8 feet to the metre.
    const Case cases[] = {
        {0, 1, 1.2, 1 / 25.4, 1000 / 304.8},
        {1, 0, 0.8333333333333334, 25.4, 0.3048},
        {0, 0, 1, 1, 1},
        {1, 1, 1, 1, 1},
        {2, 0, 1, 1, 1}, // any other pair converts nothing
        {0, 2, 1, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetScaleFactorUM(c.from, c.to), c.scale) << c.from << "->" << c.to;
        EXPECT_DOUBLE_EQ(GetFactorMmInch(c.from, c.to), c.mmInch) << c.from << "->" << c.to;
        EXPECT_DOUBLE_EQ(GetFactorMeterFeet(c.from, c.to), c.meterFeet) << c.from << "->" << c.to;
    }
}

TEST(UnitSystems, DecimalsAndLongUnitBySystem) {
    EXPECT_EQ(GetDecimalsUM(0), 2);
    EXPECT_EQ(GetDecimalsUM(1), 4);
    // An unknown system counts as not metric here and gets 4 decimals, while for the long unit
    // below it gets the metric 1000.
    EXPECT_EQ(GetDecimalsUM(5), 4);
    EXPECT_EQ(GetLongUnitLength(1), 5280);
    EXPECT_EQ(GetLongUnitLength(0), 1000);
    EXPECT_EQ(GetLongUnitLength(7), 1000);
}

TEST(UnitSystems, ConvertsSmallAndDrawingLengths) {
    EXPECT_DOUBLE_EQ(ConvertMmInch(0, 1, 25.4), 1);
    EXPECT_DOUBLE_EQ(ConvertMmInch(1, 0, 2), 50.8);
    EXPECT_EQ(ConvertMmInch(1, 1, 0.123456789), 0.123456789);
    // The target system sets the decimals: 2.5 / 25.4 = 0.098425 becomes 0.0984 in inches, and
    // 0.12345 * 25.4 = 3.13563 becomes 3.14 in millimetres. With equal systems the value isn't
    // rounded at all, so 0.123456 keeps its six decimals.
    EXPECT_DOUBLE_EQ(ConvertMmInchRounded(0, 1, 2.5), 0.0984); // 4 decimals
    EXPECT_DOUBLE_EQ(ConvertMmInchRounded(1, 0, 0.1), 2.54);   // 2 decimals
    EXPECT_DOUBLE_EQ(ConvertMmInchRounded(1, 0, 0.12345), 3.14);
    EXPECT_EQ(ConvertMmInchRounded(1, 1, 0.123456), 0.123456);
    EXPECT_DOUBLE_EQ(ConvertMeterFeet(0, 1, 20), 65.61679790026247);
    EXPECT_DOUBLE_EQ(ConvertMeterFeet(1, 0, 1), 0.3048);
    EXPECT_EQ(ConvertMeterFeet(0, 2, 7.5), 7.5);
}

TEST(UnitSystems, ConvertValueTextUM) {
    struct Case {
        int from, to;
        const char* text;
        const char* converted;
    };
    // The number is converted, written with the target's decimals and then stripped of trailing
    // zeros down to one decimal: 0.11811 * 25.4 = 2.999994 gives 3.00 and then 3.0. Text that
    // isn't wholly a number, such as one with a decimal comma, comes back as it was.
    const Case cases[] = {
        {0, 1, "2.5", "0.0984"}, {1, 0, "0.5", "12.7"},    // 12.70 loses its trailing zero
        {1, 0, "1", "25.4"},     {1, 0, "0.11811", "3.0"}, // one digit stays after the point
        {0, 1, "10", "0.3937"},  {0, 1, " 2.5", "0.0984"}, // leading blanks are skipped
        {0, 1, "-25.4", "-1.0"}, {0, 1, "2.5 ", "2.5 "},   // anything after the number: unchanged
        {0, 1, "2,5", "2,5"},    {0, 1, "abc", "abc"},
        {0, 1, "", ""},          {0, 0, "2.50", "2.50"}, // same system: never reformatted
        {1, 1, "abc", "abc"},    {0, 2, "2.5", "2.5"},   // no conversion, but the target's decimals
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertValueTextUM(c.from, c.to, QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.converted))
            << c.from << "->" << c.to << " '" << c.text << "'";
}

TEST(UnitSizes, FollowTheUnitSystem) {
    // The pointers let one loop check many globals: each is paired with its metric length, in
    // metres here and in millimetres below.
    const std::pair<double*, double> meterSizes[] = {
        {&Size0_03m, 0.03}, {&Size0_5m, 0.5}, {&Size20m, 20}};
    const std::pair<double*, double> millimetreSizes[] = {
        {&Size0_1mm, 0.1},  {&Size0_25mm, 0.25}, {&Size0_35mm, 0.35}, {&Size0_5mm, 0.5},
        {&Size0_6mm, 0.6},  {&Size1mm, 1},       {&Size1_2mm, 1.2},   {&Size1_5mm, 1.5},
        {&Size1_8mm, 1.8},  {&Size2mm, 2},       {&Size2_5mm, 2.5},   {&Size3mm, 3},
        {&Size4mm, 4},      {&Size5mm, 5},       {&Size10mm, 10},     {&Size20mm, 20},
        {&Size30mm, 30},    {&Size50mm, 50},     {&Size220mm, 220},   {&Size380mm, 380},
        {&Size1000mm, 1000}};

    // 1000 / 25.4 gives 39.37 inches, and 20 * 1000 / 304.8 gives 65.617 feet.
    SetUnitSizes(0, 1);
    EXPECT_EQ(Size1000mm, 39.37007874015748);
    EXPECT_EQ(Size20m, 65.61679790026247);
    for (const auto& [size, metric] : meterSizes)
        EXPECT_DOUBLE_EQ(*size, metric * 1000 / 304.8) << metric << " m";
    for (const auto& [size, metric] : millimetreSizes)
        EXPECT_DOUBLE_EQ(*size, metric / 25.4) << metric << " mm";

    // The sizes must be worked out from their metric lengths on each call. Scaling the current
    // values by the factor 1 would leave Size1000mm at 39.37. This order also leaves the globals
    // metric for whatever runs next.
    SetUnitSizes(0, 0);
    for (const auto& [size, metric] : meterSizes)
        EXPECT_EQ(*size, metric) << metric << " m";
    for (const auto& [size, metric] : millimetreSizes)
        EXPECT_EQ(*size, metric) << metric << " mm";
}

} // namespace
