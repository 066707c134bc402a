/*
 * Checks the width estimate for CAD text: a font name selects a class, the class selects a
 * character table, and the widths of the characters add up. The label test builds on the text
 * estimate, so it compares the two functions with each other instead of repeating table numbers.
 */
#include "FctStrCadWidths.h"

#include <gtest/gtest.h>

namespace {

TEST(CadTextWidths, FontClassByUpperCaseName) {
    // The comparison is case-sensitive: "romans.shx" falls to the fallback class 4, so callers
    // must pass the name in upper case.
    const std::pair<const char*, int> cases[] = {
        {"STANDARD", 0},   {"TXT.SHX", 0},        {"ROMANS.SHX", 1}, {"IC-ROMANS.SHX", 1},
        {"ROMAND.SHX", 2}, {"ROMANT.SHX", 3},     {"ISOCP.SHX", 4},  {"romans.shx", 4},
        {"", 4},           {"TXT-ROMANS.SHX", 0}, // the first test in table order wins
    };
    for (const auto& [name, fontClass] : cases)
        EXPECT_EQ(GetCadFontClass(QString::fromUtf8(name)), fontClass) << name;
}

TEST(CadTextWidths, SumsTheTableOfTheClass) {
    struct Case {
        int fontClass;
        const char* text;
        double width;
    };
    // Class 2 uses the width of class 1 times 1.01055 for "m". A class outside 0 to 4 gives 0,
    // whatever the text.
    const Case cases[] = {
        {0, "Il", 0.63333333333333 + 0.46666666666666},
        {0, "A", 0.9666666666666}, // in no set: the default
        {0, " |", 1 + 0.3},
        {1, "m", 1.426},
        {1, "é", 1}, // beyond the listed characters: the default
        {1, "$@\"", 0.95 + 1.284 + 0.713},
        {2, "m", 1.426 * 1.01055},
        {2, "mm", 2 * 1.426 * 1.01055},
        {3, "Ș", 0.95174583}, // from 256 up: the default
        {3, "\\|", 1.04797249 + 0.38080104},
        {4, "m", 1.61891729},
        {4, "f t", 0.66627343 + 1 + 0.71438676},
        {5, "abc", 0},
        {-1, "abc", 0},
        {1, "", 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EstimateTextWidth(c.fontClass, QString::fromUtf8(c.text)), c.width, 1e-12)
            << c.fontClass << " '" << c.text << "'";
}

TEST(CadTextWidths, LabelWidthByMode) {
    const double name = EstimateTextWidth(1, "P1");
    const double value = EstimateTextWidth(1, "123.46");
    // Equal widths would hide a mode that measures the wrong text.
    ASSERT_NE(name, value);
    // Modes 0 and 3 measure the name, 1 and 4 the value rounded to the given decimals, and 2 the
    // wider of both. Other modes give 0.
    const std::pair<int, double> cases[] = {
        {0, name}, {3, name}, {1, value}, {4, value}, {2, std::max(name, value)}, {5, 0}, {-1, 0},
    };
    for (const auto& [mode, width] : cases)
        EXPECT_DOUBLE_EQ(EstimateLabelWidth(mode, 1, 2, "P1", 123.456), width) << mode;
    // Mode 2 takes the name when it is the wider one, and zeros of the
    // decimals count.
    EXPECT_DOUBLE_EQ(EstimateLabelWidth(2, 1, 3, "WWWWWWWW", 1.5),
                     EstimateTextWidth(1, "WWWWWWWW"));
    EXPECT_DOUBLE_EQ(EstimateLabelWidth(1, 0, 3, "", 1.5), EstimateTextWidth(0, "1.500"));
    EXPECT_DOUBLE_EQ(EstimateLabelWidth(1, 0, 0, "", -2), EstimateTextWidth(0, "-2"));
}

} // namespace
