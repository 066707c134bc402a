/*
 * Checks how high a folding legend is at several densities and how its fold state moves between
 * collapsed and expanded.
 */
#include <core/LegendFrameRules.h>

#include <gtest/gtest.h>

namespace {

TEST(LegendFrameRulesTest, HeightsByDensity) {
    struct Case {
        int ppi;
        int collapsed;
        int expanded;
        int withoutFifthLine;
    };
    // The heights scale from 96 and halves round up: at 120, 22 * 1.25 = 27.5 gives 28 and 146 *
    // 1.25 = 182.5 gives 183.
    for (const Case& c :
         {Case{96, 22, 180, 146}, Case{144, 33, 270, 219}, Case{120, 28, 225, 183}}) {
        EXPECT_EQ(LegendCollapsedHeight(c.ppi), c.collapsed) << c.ppi;
        EXPECT_EQ(LegendExpandedHeight(c.ppi, true), c.expanded) << c.ppi;
        EXPECT_EQ(LegendExpandedHeight(c.ppi, false), c.withoutFifthLine) << c.ppi;
    }
}

TEST(LegendFrameRulesTest, ClicksFlipAndForcingCollapsesOnlyAnExpandedLegend) {
    TLegendFold fold;
    EXPECT_FALSE(fold.IsExpanded());
    EXPECT_EQ(fold.Height(96, true), 22);
    EXPECT_EQ(fold.TitleIcon(), 0);
    // The result tells whether anything changed, so a collapsed legend answers false.
    EXPECT_FALSE(fold.ForceCollapse());
    fold.Flip();
    EXPECT_TRUE(fold.IsExpanded());
    EXPECT_EQ(fold.Height(96, true), 180);
    EXPECT_EQ(fold.Height(96, false), 146);
    EXPECT_EQ(fold.TitleIcon(), 1);
    EXPECT_TRUE(fold.ForceCollapse());
    EXPECT_FALSE(fold.IsExpanded());
    fold.Flip();
    fold.Flip();
    EXPECT_FALSE(fold.IsExpanded());
}

} // namespace
