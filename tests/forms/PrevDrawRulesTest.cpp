/*
 * Pins the small rules a drawing preview form relies on: alignment items, when an entered distance
 * counts as changed, moving a list row, the list width's limits and the paper unit in captions.
 * They are plain functions called with values, so no form is opened.
 */
#include <core/PrevDrawRules.h>

#include <UnitSystems.h>

#include <gtest/gtest.h>

#include <limits>

TEST(PrevDrawRulesTest, AlignmentItemsMapToThePlacementsAlignment) {
    EXPECT_EQ(PlnAlignOfItem(0), TRectAlignment::aLeft);
    EXPECT_EQ(PlnAlignOfItem(1), TRectAlignment::aRight);
    // Any item but 0 and 1 must give centre, numbers outside the list included.
    for (const int other : {2, 3, -1, 9})
        EXPECT_EQ(PlnAlignOfItem(other), TRectAlignment::aCenter) << other;
}

TEST(PrevDrawRulesTest, DistancesChangeFromTheTolerance) {
    struct Case {
        const char* name;
        double stored, entered;
        bool changed;
    };
    // A difference of 5e-9 is no change and 2e-8 is one. NaN must count as changed, which a plain
    // "difference above the tolerance" test would miss, as comparisons with NaN are false.
    const Case cases[] = {
        {"equal", 30, 30, false},
        {"below the tolerance", 30, 30 + 5e-9, false},
        {"at the tolerance", 30, 30 + 2e-8, true},
        {"smaller", 30, 12.5, true},
        {"not a number", 30, std::numeric_limits<double>::quiet_NaN(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlnDistanceChanged(c.stored, c.entered), c.changed);
    }
}

TEST(PrevDrawRulesTest, MoveButtonsAndTargetsKeepTheRowInTheList) {
    struct Case {
        const char* name;
        int row, count;
        bool up, down;
        int targetUp, targetDown;
    };
    // A target of -1 means no move. In a list of 3, row 2 moved down would be row 3, past the end,
    // so it gives -1 and the button is off.
    const Case cases[] = {
        {"nothing selected", -1, 3, false, false, -1, -1},
        {"first", 0, 3, false, true, -1, 1},
        {"middle", 1, 3, true, true, 0, 2},
        {"last", 2, 3, true, false, 1, -1},
        {"single item", 0, 1, false, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TListMoveButtons buttons = ListMoveButtons(c.row, c.count);
        EXPECT_EQ(buttons.Up, c.up);
        EXPECT_EQ(buttons.Down, c.down);
        EXPECT_EQ(ListMoveTarget(c.row, -1, c.count), c.targetUp);
        EXPECT_EQ(ListMoveTarget(c.row, 1, c.count), c.targetDown);
    }
}

TEST(PrevDrawRulesTest, ListWidthAndPaperUnitTexts) {
    EXPECT_EQ(ClampListWidth(9999), PrevDrawMaxListWidth);
    EXPECT_EQ(ClampListWidth(-5), PrevDrawMinListWidth);
    EXPECT_EQ(ClampListWidth(PrevDrawDesignListWidth), PrevDrawDesignListWidth);
    EXPECT_EQ(PaperUnitText(UnitSystemMetric), QStringLiteral("mm"));
    EXPECT_EQ(PaperUnitText(UnitSystemImperial), QStringLiteral("inch"));
    // A unit already in brackets is replaced; a caption without one gets it appended.
    EXPECT_EQ(WithPaperUnit(QStringLiteral("Vertical spacing (mm)"), QStringLiteral("inch")),
              QStringLiteral("Vertical spacing (inch)"));
    EXPECT_EQ(WithPaperUnit(QStringLiteral("Spacing"), QStringLiteral("mm")),
              QStringLiteral("Spacing (mm)"));
}
