/*
 * Tests helpers that work on a table of points held in a grid. One group renames points by
 * counting up from a start text; the other converts between data rows and grid rows, which include
 * the header, and checks limits and possible data loss.
 */
#include "GridPointOps.h"
#include "GridTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A points grid: name, first and second coordinate.
void FillPoints(TXStringGridCore& Grid) {
    Grid.SetColCount(4);
    FillRows(Grid, {{"a", "1", "2"}, {"b", "3", ""}, {"c", "5", "6"}, {"d", "7", "8"}});
}

TEST(GridPointOps, RenumberingFromTheStartText) {
    struct TCase {
        const char* Name;
        QString Start;
        int CheckCols;
        bool Result;
        QStringList Names;
    };
    // P-007b splits into P-, 7 and b, so the next names are P-8b and P-9b. Checking two columns
    // looks at 2 and 3; row b lacks its second coordinate, keeps its name and uses up no number.
    // Checking three would need column 4, past the last index 3.
    const TCase Cases[] = {
        {"digits advance, incomplete rows skipped", "A1", 2, true, {"A1", "b", "A2", "A3"}},
        {"leading zeros dropped, suffix kept", "P-007b", 2, true, {"P-7b", "b", "P-8b", "P-9b"}},
        {"no digits start at 1", " X ", 2, true, {"X1", "b", "X2", "X3"}},
        {"without checked columns every row", "10", 0, true, {"10", "11", "12", "13"}},
        {"blank text", "   ", 2, false, {"a", "b", "c", "d"}},
        {"number too long to count", "1" + QString(30, u'9'), 2, false, {"a", "b", "c", "d"}},
        {"checked columns past the last", "A1", 3, false, {"a", "b", "c", "d"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TXStringGridCore Grid;
        FillPoints(Grid);
        EXPECT_EQ(RenumberGridColumn(Grid, nullptr, 1, Case.CheckCols, 1, Grid.RowCount() - 1,
                                     Case.Start),
                  Case.Result);
        QStringList Names;
        for (int Row = 1; Row < Grid.RowCount(); ++Row)
            Names << Grid.Cells(1, Row);
        EXPECT_EQ(Names, Case.Names);
    }
}

TEST(GridPointOps, RowCountRules) {
    TXStringGridCore Grid;
    Grid.SetColCount(3);
    Grid.SetRowCount(21);
    Grid.SetCells(1, 10, "P10");
    EXPECT_FALSE(RowCountLosesData(Grid, 10));
    Grid.SetCells(2, 15, "x");
    EXPECT_TRUE(RowCountLosesData(Grid, 10));
    EXPECT_FALSE(RowCountLosesData(Grid, 15));
    // The setter does not ask about lost data: it cuts off the x in row 15, so callers ask
    // RowCountLosesData first.
    EXPECT_TRUE(SetGridDataRowCount(Grid, 10));
    EXPECT_EQ(Grid.RowCount(), 11);
    // The maximum of 50 includes the header, which leaves 50 - 1 = 49 data rows.
    Grid.SetMaxRowCount(50);
    const int Rows = Grid.RowCount();
    EXPECT_FALSE(SetGridDataRowCount(Grid, 50));
    EXPECT_FALSE(SetGridDataRowCount(Grid, 0));
    EXPECT_EQ(Grid.RowCount(), Rows);
    EXPECT_EQ(RefusedRowCountText(Grid, 50),
              "The table can not have 50 rows: it holds at most 49.");
}

} // namespace
