/*
 * Drives a shown grid through its selection methods, keys and header clicks, and compares the
 * resulting rectangle, cursor and query answers. Each test builds its own ShownGrid, whose row 0
 * and column 0 are fixed, so selectable cells start at 1 and end at the count minus one. Within a
 * test the steps build on each other: the selection left by one call is the starting point of the
 * next, so reordering them changes the expected values.
 */
#include "GridColumns.h"
#include "GridWidgetSupport.h"

#include <gtest/gtest.h>

namespace {

// Both corners are inclusive cell indices, so Rect(3, 1, 3, 2) covers two cells.
TGridRect Rect(int L, int T, int R, int B) {
    return MakeGridRect(L, T, R, B);
}

TEST(GridSelection, MarkSelectionClampsEachCoordinateAndPutsTheCursorAtTheEndCorner) {
    ShownGrid g(4, 5);
    // With 4 columns and 5 rows the limits are columns 1 to 3 and rows 1 to 4: 5 and 99 become 3,
    // and 0 becomes 1. The first corner becomes the anchor, the second the cursor.
    g.grid->MarkSelection(5, 0, 99, 2);
    EXPECT_TRUE(GridRectEquals(g.grid->SelRect(), Rect(3, 1, 3, 2)));
    EXPECT_EQ(g.cursor(), QPoint(3, 2));
    EXPECT_EQ(g.grid->AnchorCol(), 3);
    EXPECT_EQ(g.grid->AnchorRow(), 1);
}

TEST(GridSelection, AdjustSelGridRectClampsEachCoordinateAndKeepsTheOrder) {
    ShownGrid g(4, 5);
    EXPECT_TRUE(GridRectEquals(g.grid->AdjustSelGridRect(Rect(3, 4, 1, 2)), Rect(3, 4, 1, 2)));
    // Clamping alone leaves left greater than right here: (9, 0, 0, 9) becomes (3, 1, 1, 4).
    EXPECT_TRUE(GridRectEquals(g.grid->AdjustSelGridRect(Rect(9, 0, 0, 9)), Rect(3, 1, 1, 4)));
    // A selection spanned backwards is still held left to right, top to bottom.
    g.grid->MarkSelection(3, 4, 1, 2);
    EXPECT_TRUE(GridRectEquals(g.grid->SelRect(), Rect(1, 2, 3, 4)));
}

TEST(GridSelection, SelectCellAnswersTrueAgainstARefusingHandler) {
    ShownGrid g;
    int asked = 0;
    g.grid->OnSelectCell = [&](int, int, bool& CanSelect) {
        ++asked;
        CanSelect = false;
    };
    // The call only asks and does not move: the Down key below still starts from (1, 1) and ends
    // at (1, 2).
    EXPECT_TRUE(g.grid->SelectCell(2, 3));
    EXPECT_EQ(asked, 1);
    g.key(Qt::Key_Down);
    EXPECT_EQ(g.cursor(), QPoint(1, 2)) << "the move happens although the handler refuses";
    // Without ChangeCell the handler is not asked.
    g.core().ChangeCell = false;
    // The count stays at 2, one from the direct call and one from the key.
    EXPECT_TRUE(g.grid->SelectCell(2, 2));
    EXPECT_EQ(asked, 2);
}

TEST(GridSelection, WholeRowColumnAndAllSelectionsAnswerTheirQueries) {
    ShownGrid g(4, 6);
    struct Case {
        const char* name;
        std::function<void(TXStringGrid&)> select;
        TGridRect sel;
        QPoint cursor;
        bool rowSelected, rowsSelected, allRows, cells;
    };
    // The cases run in order on one grid. "All" expects the cursor at (3, 3) because the row case
    // left it there, and "unselect" shrinks to that cell. A refused column leaves everything as it
    // was.
    const Case cases[] = {
        {"col 2",
         [](TXStringGrid& G) { G.SelectCol(2); },
         Rect(2, 1, 2, 5),
         {2, 5},
         false,
         false,
         false,
         true},
        {"row 3",
         [](TXStringGrid& G) { G.SelectRow(3, false); },
         Rect(1, 3, 3, 3),
         {3, 3},
         true,
         true,
         false,
         true},
        {"all, the cursor staying on its cell",
         [](TXStringGrid& G) { G.SelectAllCells(); },
         Rect(1, 1, 3, 5),
         {3, 3},
         false,
         true,
         true,
         true},
        {"unselect",
         [](TXStringGrid& G) { G.UnSelect(); },
         Rect(3, 3, 3, 3),
         {3, 3},
         false,
         false,
         false,
         false},
        {"fixed column refused",
         [](TXStringGrid& G) { G.SelectCol(0); },
         Rect(3, 3, 3, 3),
         {3, 3},
         false,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select(*g.grid);
        EXPECT_TRUE(GridRectEquals(g.grid->SelRect(), c.sel));
        EXPECT_EQ(g.cursor(), c.cursor);
        EXPECT_EQ(g.grid->HasRowSelected(), c.rowSelected);
        EXPECT_EQ(g.grid->HasRowsSelected(), c.rowsSelected);
        EXPECT_EQ(g.grid->HasAllRowsSelected(), c.allRows);
        EXPECT_EQ(g.grid->HasCellsSelected(), c.cells);
    }
    g.grid->SelectRow(2, true);
    EXPECT_FALSE(g.core().StopSelectAux);
    EXPECT_TRUE(g.grid->RowIsSelected(2));
    int from = 0, to = 0;
    g.grid->GetRowsFromTo(from, to);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 2);
    // A selected column spans all data rows, 1 to 5 in a grid of 6.
    g.grid->SelectCol(1);
    g.grid->GetRowsFromTo(from, to);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 5);
    EXPECT_TRUE(g.grid->ColIsSelected(1));
}

TEST(GridSelection, ReductionsReportTheMoveWithTheOldSelection) {
    ShownGrid g(5, 6);
    std::vector<std::pair<TGridRect, TGridRect>> moves;
    g.core().OnSelectionMoved = [&](const TGridRect& Old, const TGridRect& New) {
        moves.emplace_back(Old, New);
    };
    g.grid->MarkSelection(1, 1, 3, 4);
    // Drops what MarkSelection reported, so that only the reductions are counted.
    moves.clear();
    g.grid->ReduceSelectionToCol(2);
    EXPECT_TRUE(GridRectEquals(g.grid->SelRect(), Rect(2, 1, 2, 4)));
    g.grid->ReduceSelectionToCol(4); // outside: nothing
    // The selection goes from (2, 1, 2, 4) to (2, 3, 2, 3), and the next call widens it to columns
    // 1 to 4. With the ignored column 4 that makes three moves.
    g.grid->ReduceSelectionToRow(3);
    g.grid->FixSelectionToAllCols();
    EXPECT_TRUE(GridRectEquals(g.grid->SelRect(), Rect(1, 3, 4, 3)));
    ASSERT_EQ(moves.size(), 3U);
    EXPECT_TRUE(GridRectEquals(moves[0].first, Rect(1, 1, 3, 4)));
    EXPECT_TRUE(GridRectEquals(moves[2].second, Rect(1, 3, 4, 3)));
}

TEST(GridSelection, SelectionIsEmptyLooksAtTheClampedRectangle) {
    ShownGrid g;
    g.core().SetCells(2, 3, "x");
    g.core().SetCells(0, 0, "header");
    // The range clamps to column 1, rows 1 to 4, so neither the header text nor the "x" in column
    // 2 counts.
    EXPECT_TRUE(g.grid->SelectionIsEmpty(-5, -5, 1, 99));
    EXPECT_FALSE(g.grid->SelectionIsEmpty(0, 0, 2, 3));
    g.grid->MarkSelection(2, 3, 2, 3);
    EXPECT_FALSE(g.grid->SelectionIsEmpty());
    EXPECT_TRUE(g.grid->CellIsSelected(2, 3));
}

TEST(GridSelection, HeaderClickInvertsATwoItemDropDownColumnThenShiftClickSpansColumns) {
    ShownGrid g(5, 4);
    TItemsEditor onOff({"On", "Off"});
    TXStringColumnItem& item = g.core().Columns().Items(2);
    item.SetEditor(&onOff);
    item.SetAllowToInvertValues(true);
    g.core().SetCells(2, 1, "On");
    g.core().SetCells(2, 2, "Off");
    g.core().SetCells(2, 3, "");
    QTest::mouseMove(g.view(), g.centre(2, 0));
    // QPixmap has no equality operator, so the cursors are compared as images.
    EXPECT_EQ(g.view()->cursor().pixmap().toImage(),
              GridCursor(TGridCursor::Invert).pixmap().toImage());
    // On, Off and an empty cell all become Off: the click sets the whole column to one value
    // instead of flipping each cell.
    g.click(2, 0);
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(g.core().Cells(2, row), "Off") << row;
    EXPECT_TRUE(g.core().Modified);
    EXPECT_TRUE(GridRectEquals(g.grid->SelRect(), Rect(2, 1, 2, 3)));
    // Shift+click on the header of column 4 spans columns 2 .. 4, values untouched.
    g.click(4, 0, Qt::ShiftModifier);
    EXPECT_TRUE(GridRectEquals(g.grid->SelRect(), Rect(2, 1, 4, 3)));
    EXPECT_EQ(g.core().Cells(2, 1), "Off");
    // A plain column header selects its column with the column cursor.
    QTest::mouseMove(g.view(), g.centre(3, 0));
    EXPECT_EQ(g.view()->cursor().pixmap().toImage(),
              GridCursor(TGridCursor::SelectCol).pixmap().toImage());
    // The editor is declared after the grid and so destroyed before it; the column must let go of
    // it first.
    item.SetEditor(nullptr);
}

TEST(GridSelection, RowHeaderAndCornerClicksSelectRowsAndAll) {
    ShownGrid g(4, 6);
    g.click(0, 2);
    EXPECT_TRUE(GridRectEquals(g.grid->SelRect(), Rect(1, 2, 3, 2)));
    // The plain click on row 2 set the start of the span, so Shift extends it to rows 2 to 4.
    g.click(0, 4, Qt::ShiftModifier);
    EXPECT_TRUE(GridRectEquals(g.grid->SelRect(), Rect(1, 2, 3, 4)));
    g.click(0, 0);
    EXPECT_TRUE(g.grid->HasAllRowsSelected());
}

} // namespace
