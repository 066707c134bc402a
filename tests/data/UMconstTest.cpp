/*
 * Pins down the lookup of plain units by id and the factors that convert a length from one unit to
 * another.
 */
#include "UMconst.h"

#include <gtest/gtest.h>

TEST(UMconstPlainUnits, FindByIdIgnoringTheCaseOfLatinLetters) {
    const struct {
        const char16_t* id;
        TPlainUnits unit;
    } cases[] = {
        {u"US-FT", puUSSurvFoot}, {u"ft", puIntlFoot},   {u"Clk-Ch", puClarkeChain},
        {u"KM", puKilometer},     {u"feet", puMeter},    {u"", puMeter},
        {u" ft", puMeter},        {u"\u0131n", puMeter}, // dotless i is no "i"
    };
    // An unknown id, an empty one or one with a leading blank gives puMeter, so the result alone
    // does not tell a miss from metres.
    for (const auto& c : cases)
        EXPECT_EQ(FindPlainUnit(QString::fromUtf16(c.id)), c.unit)
            << QString::fromUtf16(c.id).toStdString();
    // Every id finds its own unit.
    for (int unit = 0; unit < PlainUnitCount; ++unit)
        EXPECT_EQ(FindPlainUnit(PlainUnitTable[unit].id), unit) << unit;
}

TEST(UMconstPlainUnits, FactorsBetweenUnits) {
    double factor = 0;
    EXPECT_TRUE(GetPlainUnitFactor(puIntlFoot, puMeter, factor));
    EXPECT_DOUBLE_EQ(factor, 0.3048);
    // Equal units return false but still set the factor to 1, so false here means nothing to
    // scale.
    EXPECT_FALSE(GetPlainUnitFactor(puMeter, puMeter, factor));
    EXPECT_EQ(factor, 1);
    // 1000 m divided by 0.3048006 m per foot gives about 3280.83 feet per kilometre.
    EXPECT_TRUE(GetPlainUnitFactor(puKilometer, puUSSurvFoot, factor));
    EXPECT_DOUBLE_EQ(factor, 1000 / 0.30480060960121924);
    EXPECT_EQ(GetDefPlainUnit(true), puIntlFoot);
    EXPECT_EQ(GetDefPlainUnit(false), puMeter);
    EXPECT_EQ(PlainUnitTable[puUSSurvStatuteMile].Name,
              QStringLiteral(u"U.S. Surveyor\u00B4s Statute Mile"));
    EXPECT_EQ(PlainUnitTable[puClarkeLink].EPSGcode, 9039);
    EXPECT_EQ(PlainUnitTable[puDeciMeter].EPSGcode, 0);
}
