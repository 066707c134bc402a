/*
 * Checks how rectangles are laid out on a downward run of sheets split into columns and, if asked,
 * cells, with a title block taking part of the room. A test describes its sheet in Sheet, hands it
 * to a new TRectPos through Define, asks for places with Try or Place and compares the Placement
 * that comes back. The position object keeps the current sheet, column and insertion point between
 * calls, so the order of calls is part of a test's input. Y grows upwards: filling goes towards
 * smaller and, from sheet 1 on, negative Y.
 */
#include "PosRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Sheets 320 x 220 with the first at the origin and 10 margins all round:
// the usable area of sheet 0 is (10, 10)-(310, 210), each next sheet lies
// 220 lower.
struct Sheet {
    // Tests set these fields with designated initializers, which C++ accepts only in the order of
    // declaration, so moving a field breaks those calls. A field left out keeps its default: no
    // title block, no spacing, one column, no cells.
    double cassetteX = 0, cassetteY = 0, cassetteHeight = 0, cassetteWidth = 0;
    double spaceH = 0, spaceV = 0;
    // With rows at 0 rectangles stack down a column by their own height; a positive count cuts the
    // column into cells.
    int columns = 1, rows = 0;
    TRectAlignment align = TRectAlignment::aLeft;
    double utilHeight = 200, utilWidth = 300;
    double leftMargin = 10, bottomMargin = 10;
};

void Define(TRectPos& pos, const Sheet& s) {
    // Heights come before widths here, the reverse of Try and RectReal. All of them are doubles,
    // so a swapped pair would still compile.
    pos.setPage(0, 0, 220, 320, s.leftMargin, s.bottomMargin, s.utilHeight, s.utilWidth,
                s.cassetteX, s.cassetteY, s.cassetteHeight, s.cassetteWidth, s.spaceH, s.spaceV,
                s.columns, s.rows, s.align);
}

struct Placement {
    TRectReal rect;
    // The start values are impossible results, so an output the call left unwritten cannot pass
    // for sheet, column or row 0.
    int page = -1, column = -1, row = -1;
    double maxWidth = -1, maxHeight = -1;
    bool fitsH = false, fitsV = false;
    bool fits = false;
};

// Asks for a place without recording it, so the room stays free for the next call. The position
// can still change: a failed search may leave the current sheet further on.
Placement Try(TRectPos& pos, double width, double height, double alignDistance = 0) {
    Placement p;
    // Starts at the origin with the wanted size; the call moves this same rectangle, and the tests
    // read the place from it.
    p.rect = RectReal(0, 0, width, height);
    p.rect.AlignmentPointDistance = alignDistance;
    p.fits = pos.TryToPositionateRect(p.rect, p.page, p.column, p.row, p.maxWidth, p.maxHeight,
                                      p.fitsH, p.fitsV);
    return p;
}

// Tries and, when it fits, records the rectangle as the arrangement does.
Placement Place(TRectPos& pos, double width, double height) {
    Placement p = Try(pos, width, height);
    // A refused rectangle must not be recorded, or it would take room from the ones that follow.
    if (p.fits)
        pos.AddRect(p.rect, true, true, p.page, p.column);
    return p;
}

void ExpectRect(const TRectReal& r, double left, double bottom, double right, double top) {
    EXPECT_DOUBLE_EQ(r.Left, left);
    EXPECT_DOUBLE_EQ(r.Bottom, bottom);
    EXPECT_DOUBLE_EQ(r.Right, right);
    EXPECT_DOUBLE_EQ(r.Top, top);
}

TEST(SheetPlacement, CassetteSide) {
    struct Case {
        const char* name;
        double x, y, height, width;
        TRectPosition side;
    };
    // The usable area spans 10 to 310 across and 10 to 210 up. A block in a corner touches two
    // sides; squares there tie, and the cases settle ties in the order left, bottom, right, top.
    // The negative size gives 310 - 50 = 260 to 310 across and 10 to 210 up, a full-height block
    // at the right. The oversized block is clipped to the whole usable area and counts as left.
    // The one starting at x = 310 shares an edge but no area, so it is outside.
    const Case cases[] = {
        {"full height at the left", 10, 10, 200, 60, TRectPosition::pLeft},
        {"full width at the bottom", 10, 10, 40, 300, TRectPosition::pBottom},
        {"full height at the right", 250, 10, 200, 60, TRectPosition::pRight},
        {"full width at the top", 10, 170, 40, 300, TRectPosition::pTop},
        {"bottom-right corner, nearest the bottom", 250, 10, 30, 60, TRectPosition::pBottom},
        {"bottom-right square: bottom before right", 270, 10, 40, 40, TRectPosition::pBottom},
        {"bottom-left square: left before bottom", 10, 10, 40, 40, TRectPosition::pLeft},
        {"top-right square: right before top", 270, 170, 40, 40, TRectPosition::pRight},
        {"negative size extends left and down", 310, 210, -200, -50, TRectPosition::pRight},
        {"larger than the frame, clipped", -100, -100, 500, 600, TRectPosition::pLeft},
        {"outside the usable area", 400, 10, 40, 40, TRectPosition::pOutSide},
        {"touching the usable area only", 310, 10, 40, 40, TRectPosition::pOutSide},
        {"no title block", 0, 0, 0, 0, TRectPosition::pOutSide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRectPos pos;
        Define(pos, Sheet{.cassetteX = c.x,
                          .cassetteY = c.y,
                          .cassetteHeight = c.height,
                          .cassetteWidth = c.width});
        EXPECT_EQ(pos.ExtraSpacePosition(), c.side);
        // A block outside takes no room, so the template must hold an empty rectangle and not the
        // coordinates passed in.
        if (c.side == TRectPosition::pOutSide)
            ExpectRect(pos.PageTemplate().cassette, 0, 0, 0, 0);
    }
}

TEST(SheetPlacement, SheetsAndMargins) {
    TRectPos pos;
    Define(pos, Sheet{});
    const TPage& t = pos.PageTemplate();
    // These two margins are not passed in but derived from the sheet: 320 - 10 - 300 = 10 and 220
    // - 10 - 200 = 10.
    EXPECT_DOUBLE_EQ(t.rightMargin, 10);
    EXPECT_DOUBLE_EQ(t.topMargin, 10);
    // Sheet 2 lies 2 * 220 = 440 lower: 10 - 440 = -430 and 210 - 440 = -230.
    ExpectRect(pos.getPage(2), 10, -430, 310, -230);
    // A negative index gives an empty rectangle, not a sheet above the first.
    ExpectRect(pos.getPage(-1), 0, 0, 0, 0);
}

TEST(SheetPlacement, SpacingAboveHalfTheUsableSizeBecomesZero) {
    struct Case {
        const char* name;
        double spaceH, spaceV;
        double wantH, wantV;
    };
    // The limits are 300 / 2 = 150 across and 200 / 2 = 100 up. A spacing over its limit drops to
    // 0 and is not cut back to the limit.
    const Case cases[] = {
        {"half is kept", 150, 100, 150, 100},
        {"above half", 150.5, 100.5, 0, 0},
        {"negative", -4, -6, 0, 0},
        {"not a number", kNaN, kNaN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRectPos pos;
        Define(pos, Sheet{.spaceH = c.spaceH, .spaceV = c.spaceV});
        EXPECT_DOUBLE_EQ(pos.SpaceH(), c.wantH);
        EXPECT_DOUBLE_EQ(pos.SpaceV(), c.wantV);
        // The setters have to apply the same rule as setPage, since a bad spacing can come in
        // either way.
        pos.SetSpaceH(c.spaceH);
        pos.SetSpaceV(c.spaceV);
        EXPECT_DOUBLE_EQ(pos.SpaceH(), c.wantH);
        EXPECT_DOUBLE_EQ(pos.SpaceV(), c.wantV);
    }
}

TEST(SheetPlacement, FullHeightCassetteAtTheLeftWidensTheFirstColumn) {
    TRectPos pos;
    Define(pos, Sheet{.cassetteX = 10,
                      .cassetteY = 10,
                      .cassetteHeight = 200,
                      .cassetteWidth = 60,
                      .spaceH = 10,
                      .columns = 2});
    // The block's width comes off before dividing: (300 - 60) / 2 = 120 for each column. Column 0
    // then gets the 60 back, 180 in all, so both columns offer the same free width.
    ExpectRect(pos.getColumn(0, 0), 10, 10, 190, 210);
    ExpectRect(pos.getColumn(0, 1), 190, 10, 310, 210);
    const Placement p = Try(pos, 50, 40);
    EXPECT_TRUE(p.fits);
    // The free part starts at the block's right edge, 10 + 60 = 70, and half the spacing is kept
    // at each side: left edge 75, free width 120 - 10 = 110.
    EXPECT_DOUBLE_EQ(p.rect.Left, 70 + 5);
    EXPECT_DOUBLE_EQ(p.maxWidth, 110);
}

TEST(SheetPlacement, RectanglesDownAColumnThenTheNextSheet) {
    TRectPos pos;
    Define(pos, Sheet{.spaceV = 10});
    const Placement first = Place(pos, 30, 40);
    const Placement second = Place(pos, 30, 60);
    // Half the spacing lies between the column's top and the first rectangle, the whole of it
    // between two rectangles. The first spans 205 to 165, so the second starts at 155.
    EXPECT_DOUBLE_EQ(first.rect.Top, 210 - 5);
    EXPECT_DOUBLE_EQ(second.rect.Top, 210 - 55);
    // The second ends at 95, so the third would span 85 to -15 and pass the usable bottom at 10.
    // With one column the search goes on to sheet 1, whose top is 210 - 220 = -10.
    const Placement third = Place(pos, 30, 100);
    EXPECT_TRUE(third.fits);
    EXPECT_EQ(third.page, 1);
    EXPECT_DOUBLE_EQ(third.rect.Top, -10 - 5);
    EXPECT_EQ(pos.RectsCount(), 3);
}

// A page and column written directly are where the next jump goes on from,
// as if the placement had got there itself.
TEST(SheetPlacement, AWrittenPageAndColumnAreWhereTheNextJumpStarts) {
    TRectPos walked, written;
    Define(walked, Sheet{.columns = 2});
    Define(written, Sheet{.columns = 2});
    // With two columns a sheet, three jumps lead to sheet 0 column 1, sheet 1 column 0 and sheet 1
    // column 1. The other object is set to the second of these and needs one jump.
    for (int jump = 0; jump < 3; ++jump)
        walked.jumpToNewColumn();
    written.SetCurrentPage(1);
    written.SetCurrentColumn(0);
    written.jumpToNewColumn();
    EXPECT_EQ(written.CurrentPage(), 1);
    EXPECT_EQ(written.CurrentColumn(), 1);
    // Sheet and column could agree while the coordinates still belonged to the old column, so the
    // insertion point is compared too.
    EXPECT_DOUBLE_EQ(written.CurrentInsertionPoint().X, walked.CurrentInsertionPoint().X);
    EXPECT_DOUBLE_EQ(written.CurrentInsertionPoint().Y, walked.CurrentInsertionPoint().Y);
}

TEST(SheetPlacement, TallerThanAColumnLeavesTheStateAlone) {
    TRectPos pos;
    Define(pos, Sheet{.spaceV = 10, .columns = 2});
    // Moves the insertion point off its start, so that a reset would show as well as an advance.
    Place(pos, 30, 40);
    const TPointReal before = pos.CurrentInsertionPoint();
    // 196 is below the column's 200 but above the 190 left once half the spacing is kept at each
    // end. No empty column could take it, so moving on would be pointless.
    const Placement p = Try(pos, 30, 196);
    EXPECT_FALSE(p.fits);
    EXPECT_FALSE(p.fitsV);
    EXPECT_TRUE(p.fitsH);
    // In this refusal maxWidth is 0 although fitsH is true, so it says nothing about the width
    // available; maxHeight is the full 200, spacing included.
    EXPECT_DOUBLE_EQ(p.maxWidth, 0);
    EXPECT_DOUBLE_EQ(p.maxHeight, 200);
    EXPECT_EQ(pos.CurrentPage(), 0);
    EXPECT_EQ(pos.CurrentColumn(), 0);
    EXPECT_DOUBLE_EQ(pos.CurrentInsertionPoint().Y, before.Y);
}

TEST(SheetPlacement, FittingNoColumnOfThisAndTheNextSheetStopsThere) {
    TRectPos pos;
    Define(pos, Sheet{.columns = 2});
    Place(pos, 30, 20);
    // Blocks the top of column 1 of sheet 0 and of both columns of sheet 1.
    pos.AddRect(RectReal(160, 150, 310, 210), true, false, 0, 0);
    pos.AddRect(RectReal(10, -20, 310, -10), true, false, 0, 0);
    // 195 would fit an empty column of 200, so the search does start. Column 0 of sheet 0 has 200
    // - 20 = 180 left and column 1 has 150 - 10 = 140; on sheet 1 the strip leaves -20 - (-210) =
    // 190 in both columns.
    const Placement p = Try(pos, 30, 195);
    EXPECT_FALSE(p.fits);
    EXPECT_FALSE(p.fitsV);
    // The refused rectangle is reported at the top of sheet 1, while the current sheet has already
    // gone on to 2. The reported page must not be taken for the current one.
    EXPECT_EQ(p.page, 1);
    EXPECT_EQ(p.column, 0);
    EXPECT_DOUBLE_EQ(p.rect.Top, -10);
    EXPECT_EQ(pos.CurrentPage(), 2);
}

TEST(SheetPlacement, PushedBelowABlockedRectangleOrIntoTheNextColumn) {
    TRectPos pos;
    Define(pos, Sheet{.spaceH = 10, .spaceV = 10, .columns = 2});
    // Fills the column's width, 10 to 160, so nothing passes beside it. From the top the tried
    // rectangle would span 205 to 165 and run into it; one spacing below it is 150 - 10 = 140.
    pos.AddRect(RectReal(10, 150, 160, 180), true, false, 0, 0);
    const Placement below = Try(pos, 30, 40);
    EXPECT_TRUE(below.fits);
    EXPECT_DOUBLE_EQ(below.rect.Top, 140);

    // The two blocked rectangles now cover 20 to 180, and the 10 left below cannot take a height
    // of 40. Column 1 starts at 160, which puts the rectangle's left edge at 165 and its top at
    // 205.
    pos.AddRect(RectReal(10, 20, 160, 150), true, false, 0, 0);
    const Placement next = Try(pos, 30, 40);
    EXPECT_TRUE(next.fits);
    EXPECT_EQ(next.column, 1);
    ExpectRect(next.rect, 165, 165, 195, 205);
}

TEST(SheetPlacement, CentredOnTheAlignmentPoint) {
    struct Case {
        const char* name;
        double width, alignDistance;
        bool fits;
        double left, maxWidth;
    };
    // The alignment point lies on the column's centre, x = 160, and its distance counts from the
    // rectangle's left edge: 160 - 30 = 130, 160 - 200 = -40. maxWidth is the part of the
    // rectangle inside the column, 10 to 310: of -40 to 60 that is 50, of -40 to 360 it is 300.
    const Case cases[] = {
        {"inside the column", 100, 30, true, 130, 100},
        {"sticks out at the left", 100, 200, false, -40, 50},
        {"sticks out at both sides", 400, 200, false, -40, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRectPos pos;
        Define(pos, Sheet{.align = TRectAlignment::aCenter});
        const Placement p = Try(pos, c.width, 40, c.alignDistance);
        EXPECT_EQ(p.fits, c.fits);
        EXPECT_EQ(p.fitsH, c.fits);
        EXPECT_DOUBLE_EQ(p.rect.Left, c.left);
        EXPECT_DOUBLE_EQ(p.maxWidth, c.maxWidth);
    }
}

TEST(SheetPlacement, CellsAreFilledDownEachColumnThenTheNextSheet) {
    TRectPos pos;
    Define(pos, Sheet{.spaceV = 20, .columns = 2, .rows = 3});
    // Each entry is sheet, column, row. Two columns of three rows take six rectangles, so the
    // seventh opens sheet 1.
    const int want[][3] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 0},
                           {0, 1, 1}, {0, 1, 2}, {1, 0, 0}};
    for (const auto& cell : want) {
        SCOPED_TRACE(testing::Message() << cell[0] << "/" << cell[1] << "/" << cell[2]);
        const Placement p = Place(pos, 20, 30);
        EXPECT_TRUE(p.fits);
        EXPECT_EQ(p.page, cell[0]);
        EXPECT_EQ(p.column, cell[1]);
        EXPECT_EQ(p.row, cell[2]);
        const TRectReal c = pos.getCell(cell[0], cell[1], cell[2]);
        // In a cell the rectangle stands on the bottom edge, while in free stacking its top is
        // what is fixed. Three cells of 60 and one spacing of 20 make up the column's 200.
        EXPECT_DOUBLE_EQ(p.rect.Bottom, c.Bottom);
        EXPECT_DOUBLE_EQ(RectHeight(c), 60);
    }
}

TEST(SheetPlacement, SeparatorLinesStopAtTheCassette) {
    TRectPos pos;
    Define(pos, Sheet{.cassetteX = 10,
                      .cassetteY = 10,
                      .cassetteHeight = 100,
                      .cassetteWidth = 60,
                      .columns = 2,
                      .rows = 2});
    TPointReal a, b;
    ASSERT_TRUE(pos.getLineRow(1, 0, a, b));
    // The middle of the usable area, 10 + 200 / 2 = 110, is exactly the block's top edge. Touching
    // is enough to shorten the line, which starts at 10 + 60 = 70 and not at 10.
    EXPECT_DOUBLE_EQ(a.Y, 110);
    EXPECT_DOUBLE_EQ(a.X, 70);
    EXPECT_DOUBLE_EQ(b.X, 310);
    EXPECT_FALSE(pos.getLineRow(3, 0, a, b));
    ASSERT_TRUE(pos.getLineColumn(1, 0, a, b));
    // The block counts as standing at the left and widens the first column: 10 + 60 + 120 = 190.
    EXPECT_DOUBLE_EQ(a.X, 190);
    EXPECT_FALSE(pos.getLineColumn(-1, 0, a, b));
}

// Bad sheet settings and rectangle sizes: every search ends, and sizes that
// are not finite numbers, or larger than any sheet, never fit.
TEST(SheetPlacement, BadInputEveryPlacementEnds) {
    struct Setup {
        const char* name;
        Sheet sheet;
    };
    const Setup setups[] = {
        {"zero usable size", Sheet{.utilHeight = 0, .utilWidth = 0}},
        {"negative margins", Sheet{.leftMargin = -50, .bottomMargin = -1e9}},
        {"huge margins", Sheet{.leftMargin = 1e300, .bottomMargin = 1e300}},
        {"title block larger than the frame",
         Sheet{.cassetteX = -100, .cassetteY = -100, .cassetteHeight = 900, .cassetteWidth = 900}},
        {"title block covering the usable area",
         Sheet{.cassetteX = 10, .cassetteY = 10, .cassetteHeight = 200, .cassetteWidth = 300}},
        {"full-width title block at the bottom, no room above",
         Sheet{.cassetteX = 10, .cassetteY = 10, .cassetteHeight = 199, .cassetteWidth = 300}},
        {"spacings larger than the usable area", Sheet{.spaceH = 1e6, .spaceV = 1e6}},
        {"no columns", Sheet{.columns = 0, .rows = -2}},
    };
    struct Size {
        const char* name;
        double width, height;
        bool neverFits;
    };
    const Size sizes[] = {
        {"zero", 0, 0, false},
        {"negative", -10, -20, false},
        {"ordinary", 20, 20, false},
        {"huge", 1e300, 1e300, true},
        {"not a number", kNaN, 10, true},
        {"infinite", 10, kInf, true},
    };
    for (const Setup& setup : setups) {
        // 0 keeps the setup's own row count, which is -2 in the last setup; 3 replaces it, so that
        // the same settings also go through the search by cells.
        for (const int rows : {0, 3}) {
            for (const TRectAlignment align : {TRectAlignment::aLeft, TRectAlignment::aCenter}) {
                TRectPos pos;
                Sheet sheet = setup.sheet;
                sheet.align = align;
                if (rows > 0)
                    sheet.rows = rows;
                Define(pos, sheet);
                // One position object serves the sizes in turn, so later ones meet sheets already
                // in use. The current sheet is therefore read again before each size.
                for (const Size& size : sizes) {
                    SCOPED_TRACE(testing::Message() << setup.name << ", rows " << rows << ", align "
                                                    << int(align) << ", " << size.name);
                    const int page = pos.CurrentPage();
                    for (int i = 0; i < 3; ++i) {
                        const Placement p = Place(pos, size.width, size.height);
                        if (size.neverFits) {
                            EXPECT_FALSE(p.fits);
                        }
                    }
                    // The three placements together may advance three sheets at most; a search
                    // that ran on over sheet after sheet would show here.
                    EXPECT_LE(pos.CurrentPage(), page + 3);
                }
            }
        }
    }
}

TEST(SheetPlacement, HugeBlockedRectangleEndsTheSearch) {
    for (const int rows : {0, 2}) {
        SCOPED_TRACE(rows);
        TRectPos pos;
        Define(pos, Sheet{.columns = 2, .rows = rows});
        // Reaches so far down that stepping from sheet to sheet would never get past it. The
        // search has to stop by its own limit, after the sheet it started on and the next one.
        pos.AddRect(RectReal(-1e300, -1e300, 1e300, 1e300), true, false, 0, 0);
        const Placement p = Try(pos, 20, 20);
        EXPECT_FALSE(p.fits);
        EXPECT_EQ(p.page, 1);
        EXPECT_EQ(p.column, 0);
        EXPECT_EQ(pos.CurrentPage(), 2);
    }
}

} // namespace
