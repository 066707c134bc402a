/*
 * Exercises TXStringGridCore through its public calls: defaults, size limits, row numbering, the
 * predicates that decide which edits are possible, formatted text and the calls sent to an undo
 * recorder. The default grid has five columns and five rows with column 0 and row 0 fixed, so its
 * data area runs from (1,1) to (4,4). Cell arguments give the column first, then the row. A
 * fixed-advance measurer stands in for real fonts, which lets pixel widths be worked out by hand.
 */
#include "CellEditor.h"
#include "GridTestSupport.h"
#include "GridUndoRecorder.h"
#include "XStringGridCore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

TEST(GridCore, NewGridHasTheDocumentedDefaults) {
    TXStringGridCore Grid;
    EXPECT_EQ(Grid.OptionsEx(), 217);
    for (TGridOptionEx On : {goExImmediateEditMode, goExUsePasteDelimCharTab,
                             goExUsePasteDelimCharComma, goExHilightColTitle, goExHilightRow})
        EXPECT_TRUE(HasOptionEx(Grid.OptionsEx(), On)) << On;
    EXPECT_FALSE(HasOptionEx(Grid.OptionsEx(), goExMultiLine));
    EXPECT_EQ(Grid.NumberingForCol(), -1);
    EXPECT_EQ(Grid.NumberingStartNo(), 1);
    EXPECT_TRUE(Grid.NumberingAutosizeCol());
    EXPECT_EQ(Grid.MaxRowCount(), 0);
    EXPECT_EQ(Grid.AllocIdxEnc, 2);
    EXPECT_TRUE(Grid.ChangeCell);
    EXPECT_TRUE(Grid.ClearObjects);
    EXPECT_FALSE(Grid.Modified);
    EXPECT_EQ(Grid.DefaultColWidth(), 64);
    EXPECT_EQ(Grid.DefaultRowHeight(), 24);
    EXPECT_EQ(Grid.GridLineWidth(), 1);
    EXPECT_EQ(Grid.Columns().Count(), Grid.ColCount());
    EXPECT_EQ(Grid.Columns().Items(2).Width(), 64);
    EXPECT_EQ(Grid.RowHeights(3), 24);
    EXPECT_TRUE(GridRectEquals(Grid.Selection(), MakeGridRect(1, 1, 1, 1)));
    EXPECT_EQ(TXStringGridCore(QString(), 192).Pix2(), 4);
}

TEST(GridCore, RowCountRules) {
    struct Case {
        const char* Name;
        std::function<bool(TXStringGridCore&)> Write;
        bool Accepted;
        int Rows;
    };
    // A refused write must leave the default five rows and five columns. With one fixed row, a
    // maximum of 1 would leave no data row, so it is raised to 1 + 1 = 2 and the grid shrinks to
    // two rows. A maximum of 9 also sets the row count to 9, while 0 leaves it alone.
    const std::vector<Case> Cases = {
        {"MaxRowCount = FixedRows gives FixedRows + 1 rows",
         [](TXStringGridCore& G) {
             G.SetMaxRowCount(1);
             return G.MaxRowCount() == 2;
         },
         true, 2},
        {"MaxRowCount 0 leaves the rows",
         [](TXStringGridCore& G) {
             G.SetMaxRowCount(0);
             return true;
         },
         true, 5},
        {"MaxRowCount 9 fixes nine rows",
         [](TXStringGridCore& G) {
             G.SetMaxRowCount(9);
             return true;
         },
         true, 9},
        {"RowCount = FixedRows refused", [](TXStringGridCore& G) { return G.SetRowCount(1); },
         false, 5},
        {"RowCount negative refused", [](TXStringGridCore& G) { return G.SetRowCount(-3); }, false,
         5},
        {"RowCount above the limit refused",
         [](TXStringGridCore& G) { return G.SetRowCount(MaxGridRowCount + 1); }, false, 5},
        {"ColCount above the limit refused",
         [](TXStringGridCore& G) { return G.SetColCount(MaxGridColCount + 1); }, false, 5},
        {"ColCount = FixedCols refused", [](TXStringGridCore& G) { return G.SetColCount(1); },
         false, 5},
        {"RowCount 2 accepted", [](TXStringGridCore& G) { return G.SetRowCount(2); }, true, 2},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TXStringGridCore Grid;
        int SizeEvents = 0;
        Grid.OnSizeChanged = [&](int, int) { ++SizeEvents; };
        EXPECT_EQ(C.Write(Grid), C.Accepted);
        EXPECT_EQ(Grid.RowCount(), C.Rows);
        EXPECT_EQ(Grid.ColCount(), 5);
        // The event is tied to a real change: refused writes and a maximum of 0 must not raise it.
        EXPECT_EQ(SizeEvents, C.Rows != 5 ? 1 : 0);
    }
}

TEST(GridCore, ColumnItemsFollowTheColumnCount) {
    TXStringGridCore Grid;
    ASSERT_TRUE(Grid.SetColCount(3));
    EXPECT_EQ(Grid.Columns().Count(), 3);
    ASSERT_TRUE(Grid.SetColCount(5));
    ASSERT_EQ(Grid.Columns().Count(), 5);
    // The text and caption go into column 4, which the shrink to three columns removes. Growing
    // back must give a fresh item and an empty cell, not the old content.
    Grid.SetCells(4, 2, QStringLiteral("x"));
    Grid.Columns().Items(4).SetCaption(QStringLiteral("Cota"));
    ASSERT_TRUE(Grid.SetColCount(3));
    ASSERT_TRUE(Grid.SetColCount(5));
    EXPECT_EQ(Grid.Cells(4, 2), QString());
    EXPECT_EQ(Grid.Columns().Items(4).Caption(), QString());
    EXPECT_EQ(Grid.Columns().Items(4).Index(), 4);
    EXPECT_EQ(Grid.Columns().Items(4).Width(), 64);
    EXPECT_TRUE(Grid.Modified);
}

// Fixes the order inside a size change: Modified is set and the column items and row numbers are
// brought up to date, then OnSizeChanged runs, and the recorder is told last. A handler can
// therefore read the grid in its new shape.
TEST(GridCore, SizeChangeStepsRunInOrder) {
    TXStringGridCore Grid;
    TFixedAdvanceMeasurer Measurer(7);
    Grid.SetMeasurer(Measurer);
    Grid.SetNumberingForCol(0);
    TRecordingRecorder Recorder;
    Grid.SetSGUndoRedo(&Recorder);
    Grid.Modified = false;
    std::vector<std::string> Seen;
    Grid.OnSizeChanged = [&](int Cols, int Rows) {
        EXPECT_TRUE(Grid.Modified);
        EXPECT_EQ(Grid.Columns().Count(), 6);
        EXPECT_EQ(Grid.Cells(0, Rows - 1), QString::number(Rows - 1));
        Seen.push_back("OnSizeChanged(" + std::to_string(Cols) + "," + std::to_string(Rows) + ")");
        // Copying the recorder's calls at event time reveals the order. At the first event the
        // list is still empty; at the second it holds the step from 5 to 6 columns but not yet the
        // one from 5 to 8 rows.
        Seen.insert(Seen.end(), Recorder.Calls.begin(), Recorder.Calls.end());
    };
    Grid.SetColCount(6);
    Grid.SetRowCount(8);
    EXPECT_EQ(Seen, (std::vector<std::string>{"OnSizeChanged(6,5)", "OnSizeChanged(6,8)",
                                              "SizeChanged(5,5,6,5)"}));
    EXPECT_EQ(Recorder.Calls.back(), "SizeChanged(6,5,6,8)");

    // StopSizeChanged silences the event but not the recorder, so the step from 8 to 3 rows is
    // still recorded.
    Grid.StopSizeChanged = true;
    Seen.clear();
    Grid.SetRowCount(3);
    EXPECT_TRUE(Seen.empty());
    EXPECT_EQ(Recorder.Calls.back(), "SizeChanged(6,8,6,3)");
}

TEST(GridCore, NumberingColumn) {
    struct Case {
        const char* Name;
        int StartNo;
        int DataRows;
        int FirstWidth;
        int Width;
    };
    // Ten pixels a digit plus the 5-pixel gap; never below the first width.
    const std::vector<Case> Cases = {
        {"12 rows from 1 are measured on 999", 1, 12, 20, 35},
        {"5 rows from 1000 are measured on 1004", 1000, 5, 20, 45},
        {"a first width wider than the text stays", 1, 12, 80, 80},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TXStringGridCore Grid;
        TFixedAdvanceMeasurer Measurer(10);
        Grid.SetMeasurer(Measurer);
        Grid.SetRowCount(C.DataRows + 1);
        Grid.SetColWidths(0, C.FirstWidth);
        Grid.SetNumberingStartNo(C.StartNo);
        // Switching numbering on fills the column, locks it and fits its width. For 12 rows the
        // sample 999 gives 3 * 10 + 5 = 35, although 12 itself would need just 25. Starting at
        // 1000, the last number is 1000 + 5 - 1 = 1004, which gives 4 * 10 + 5 = 45. A first width
        // of 80 exceeds the needed 35 and stays.
        Grid.SetNumberingForCol(0);
        EXPECT_TRUE(Grid.Columns().Items(0).LockedForChanges());
        EXPECT_EQ(Grid.Cells(0, 1), QString::number(C.StartNo));
        EXPECT_EQ(Grid.Cells(0, C.DataRows), QString::number(C.StartNo + C.DataRows - 1));
        EXPECT_EQ(Grid.ColWidths(0), C.Width);
    }
}

// Stops do not nest: one allow undoes two stops. While stopped, NumberingForCol reads -1 and new
// rows get no number; allowing again restores the column and fills in what was missed, here the 6
// in row 6.
TEST(GridCore, NumberingStoppedTwiceIsAllowedByOneCall) {
    TXStringGridCore Grid;
    Grid.SetNumberingForCol(0);
    Grid.StopNumberingColumn();
    Grid.StopNumberingColumn();
    EXPECT_EQ(Grid.NumberingForCol(), -1);
    Grid.SetRowCount(7);
    EXPECT_EQ(Grid.Cells(0, 6), QString());
    Grid.AllowNumberingColumn();
    EXPECT_EQ(Grid.NumberingForCol(), 0);
    EXPECT_EQ(Grid.Cells(0, 6), QStringLiteral("6"));
    Grid.SetRowCount(8);
    EXPECT_EQ(Grid.Cells(0, 7), QStringLiteral("7"));
}

TEST(GridCore, PermissionPredicates) {
    TXStringGridCore Grid;
    // Two rows mean one data row. Its deletion is refused while it is blank and permitted once a
    // cell holds text, because DeleteRow then clears that row instead of removing it.
    Grid.SetRowCount(2);
    EXPECT_FALSE(Grid.GetPossibleToDelRow(1)) << "the only data row is empty";
    Grid.SetCells(3, 1, QStringLiteral("A"));
    EXPECT_TRUE(Grid.GetPossibleToDelRow(1));
    EXPECT_FALSE(Grid.GetPossibleToDelRow(0)) << "header row";
    Grid.SetRowCount(4);
    Grid.SetCells(3, 1, QString());
    EXPECT_TRUE(Grid.GetPossibleToDelRow(2)) << "several data rows";
    EXPECT_TRUE(Grid.GetPossibleToAddRow(1));
    // Row 1 has the header above it and row 3 is the last of four rows, so neither may move past
    // its edge.
    EXPECT_FALSE(Grid.GetPossibleToMoveUpRow(1));
    EXPECT_TRUE(Grid.GetPossibleToMoveUpRow(2));
    EXPECT_TRUE(Grid.GetPossibleToMoveDownRow(2));
    EXPECT_FALSE(Grid.GetPossibleToMoveDownRow(3));
    Grid.SetEnabled(false);
    EXPECT_FALSE(Grid.GetPossibleToAddRow(1));
    EXPECT_FALSE(Grid.GetPossibleToDelRow(2));
    EXPECT_FALSE(Grid.Columns().Items(2).Enabled());
    EXPECT_EQ(Grid.FontColor(), Grid.XclGrayText());
    Grid.SetEnabled(true);
    // A maximum fixes the row count at 4, so adding and deleting stay refused although the grid is
    // enabled again.
    Grid.SetMaxRowCount(4);
    EXPECT_FALSE(Grid.GetPossibleToAddRow(1));
    EXPECT_FALSE(Grid.GetPossibleToDelRow(2));

    // Locks are judged over the data columns together: delete and paste are refused once columns 1
    // to 4 are locked, and a single unlocked column is enough for cut and paste. Paste also needs
    // its argument to be true.
    for (int Col = 1; Col < 5; ++Col)
        Grid.Columns().Items(Col).SetLockedForChanges(true);
    EXPECT_FALSE(Grid.EnabledToDelete());
    EXPECT_FALSE(Grid.EnabledToPaste(true));
    Grid.Columns().Items(3).SetLockedForChanges(false);
    EXPECT_TRUE(Grid.EnabledToCut());
    EXPECT_TRUE(Grid.EnabledToPaste(true));
    EXPECT_FALSE(Grid.EnabledToPaste(false));
}

// The swap predicates are not pure queries: asked about a span of several rows or columns, they
// answer false and move the cursor. A caller that still needs the span has to set it again, as is
// done here before the second question.
TEST(GridCore, SelectionPredicatesMoveTheCursorOfASpan) {
    TXStringGridCore Grid;
    EXPECT_TRUE(Grid.GetPossibleToInsertRow());
    EXPECT_FALSE(Grid.EnabledToInvert());
    Grid.SetSelection(MakeGridRect(2, 1, 3, 3));
    EXPECT_TRUE(Grid.EnabledToInvert());
    // The span covers columns 2 to 3 and rows 1 to 3. The row question leaves the cursor on the
    // bottom row at (2,3), the column question on the right column at (3,1).
    EXPECT_FALSE(Grid.GetPossibleToSwapRows(true));
    EXPECT_EQ(Grid.Row(), 3);
    EXPECT_EQ(Grid.Col(), 2);
    Grid.SetSelection(MakeGridRect(2, 1, 3, 3));
    EXPECT_FALSE(Grid.GetPossibleToSwapColumns(true));
    EXPECT_EQ(Grid.Col(), 3);
    EXPECT_EQ(Grid.Row(), 1);
    EXPECT_TRUE(Grid.GetPossibleToSwapColumns(true));
    Grid.SetSelection(MakeGridRect(9, -4, -2, 99));
    EXPECT_TRUE(GridRectEquals(Grid.SelRect(), Grid.GetWhiteRect()));
}

TEST(GridCore, EmptinessQueries) {
    TXStringGridCore Grid;
    EXPECT_TRUE(Grid.IsEmpty());
    // With no text in the grid the last filled row is reported as 0, the header. A grid without an
    // empty row reports -1 instead.
    EXPECT_EQ(Grid.GetNotEmptyLastRow(), 0);
    EXPECT_EQ(Grid.GetFirstEmptyRow(), 1);
    FillRows(Grid, {{"a", "b", "c", "d"}, {"e", "f", "g", "h"}, {"a", "b", "c", "d"}});
    EXPECT_FALSE(Grid.IsEmpty());
    EXPECT_EQ(Grid.GetFirstEmptyRow(), -1);
    EXPECT_EQ(Grid.GetNotEmptyLastRow(), 3);
    EXPECT_TRUE(Grid.RowsIsEqual(1, 3));
    EXPECT_FALSE(Grid.RowsIsEqual(1, 2));
    // A row does not count as equal to itself.
    EXPECT_FALSE(Grid.RowsIsEqual(1, 1));
    Grid.SetCells(2, 3, QString());
    Grid.SetCells(2, 2, QString());
    Grid.SetCells(2, 1, QString());
    EXPECT_TRUE(Grid.ColIsEmpty(2));
    EXPECT_FALSE(Grid.ColIsEmpty(3));
    Grid.SetCells(0, 2, QStringLiteral("row header"));
    Grid.SetRowCount(5);
    EXPECT_EQ(Grid.GetFirstEmptyRow(), 4);
    EXPECT_EQ(Grid.GetNotEmptyLastRow(), 3);
    // The grid has five rows and five columns, so 5 is the first index outside. A false answer
    // therefore does not prove that the row or column exists or holds text.
    for (int Bad : {-1, 5, 1000}) {
        EXPECT_FALSE(Grid.RowIsEmpty(Bad));
        EXPECT_FALSE(Grid.ColIsEmpty(Bad));
        EXPECT_FALSE(Grid.RowsIsEqual(Bad, 1));
    }
}

// An editor changes what is shown, not what is stored: filled data cells go through the column's
// format, while the header, blank cells and columns without an editor come back as they are.
TEST(GridCore, FormattedCellsApplyOnlyTheDataCellEditor) {
    TXStringGridCore Grid;
    TCellEditor Editor(QStringLiteral("EditReal"));
    Editor.CellFormat().CellType = ctReal;
    Editor.CellFormat().SetCellFormatReal(2, -1000, 1000);
    Editor.CellFormat().UseShortZero = false;
    Grid.Columns().Items(2).SetEditor(&Editor);
    Grid.Columns().Items(2).SetCaption(QStringLiteral("1.5"));
    Grid.SetCells(2, 1, QStringLiteral("1.5"));
    Grid.SetCells(3, 1, QStringLiteral("1.5"));
    EXPECT_EQ(Grid.FormatedCells(2, 1), Editor.CellFormat().FormatText(QStringLiteral("1.5")));
    EXPECT_NE(Grid.FormatedCells(2, 1), QStringLiteral("1.5"));
    EXPECT_EQ(Grid.FormatedCells(2, 0), QStringLiteral("1.5")) << "header";
    EXPECT_EQ(Grid.FormatedCells(2, 2), QString()) << "empty";
    EXPECT_EQ(Grid.FormatedCells(3, 1), QStringLiteral("1.5")) << "no editor";
    EXPECT_EQ(Grid.Cells(2, 1), QStringLiteral("1.5"));
    EXPECT_EQ(Grid.FormatedCells(-1, 99), QString());
}

TEST(GridCore, ColumnsWidthReadsAndWritesTheItems) {
    TXStringGridCore Grid;
    Grid.SetColumnsWidth({10, 20});
    EXPECT_EQ(Grid.ColumnsWidth(), (std::vector<int>{10, 20, 64, 64, 64}));
    // An empty list and one longer than the five columns are ignored as a whole; the first five of
    // the six values are not taken over.
    Grid.SetColumnsWidth({});
    Grid.SetColumnsWidth({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Grid.ColumnsWidth(), (std::vector<int>{10, 20, 64, 64, 64}));
}

TEST(GridCore, RecorderCallTable) {
    struct Case {
        const char* Name;
        std::function<void(TXStringGridCore&)> Act;
        std::vector<std::string> Calls;
    };
    // Calls is the exact sequence the recorder must receive. The old values in it come from the
    // starting state: the text old and object 0 in cell (2,1), and the selection at (1,1).
    // Compound operations wrap their parts: DeleteAllRows opens a record, saves the data area
    // before and after clearing, logs the change from five rows to two and closes the record.
    const std::vector<Case> Cases = {
        {"SetCell",
         [](TXStringGridCore& G) { G.SetCell(2, 1, "new"); },
         {"CellChanged(2,1,old,new)"}},
        {"SetCell unchanged", [](TXStringGridCore& G) { G.SetCell(2, 1, "old"); }, {}},
        {"SetObject",
         [](TXStringGridCore& G) { G.SetObject(2, 1, 3); },
         {"CellObjectChanged(2,1,0,3)"}},
        {"SetObject unchanged", [](TXStringGridCore& G) { G.SetObject(2, 1, 0); }, {}},
        {"size change", [](TXStringGridCore& G) { G.SetColCount(6); }, {"SizeChanged(5,5,6,5)"}},
        {"column moved", [](TXStringGridCore& G) { G.MoveColumn(1, 3); }, {"ColumnMoved(1,3)"}},
        {"row moved", [](TXStringGridCore& G) { G.MoveRow(4, 2); }, {"RowMoved(4,2)"}},
        {"column width", [](TXStringGridCore& G) { G.SetColWidths(2, 90); }, {"ColWidthsChanged"}},
        {"selection moved",
         [](TXStringGridCore& G) {
             // The old selection has to be read before FocusCell moves it, because SelectionMoved
             // pairs this argument with the current selection.
             const TGridRect Old = G.Selection();
             G.FocusCell(3, 2);
             G.SelectionMoved(Old);
         },
         {"SelectionMoved([1 1 1 1],[3 2 3 2])"}},
        {"InsertRow", [](TXStringGridCore& G) { G.InsertRow(2); }, {"InsertRow(2)"}},
        {"DeleteRow",
         [](TXStringGridCore& G) { G.DeleteRow(2, false, true); },
         {"DeleteRow(2,F,T)"}},
        {"SwapRows", [](TXStringGridCore& G) { G.SwapRows(1, 2, true); }, {"SwapRows(1,2,T)"}},
        {"SwapColumns",
         [](TXStringGridCore& G) { G.SwapColumns(1, 2, false); },
         {"SwapColumns(1,2,F)"}},
        {"ClearAllCells recorded",
         [](TXStringGridCore& G) { G.ClearAllCells(false, false, false, true); },
         {"SelectionChangedSaveOld([1 1 4 4])", "SelectionChangedSaveNew"}},
        {"ClearAllCells unrecorded",
         [](TXStringGridCore& G) { G.ClearAllCells(false, false, false, false); },
         {}},
        {"ClearSelection",
         [](TXStringGridCore& G) {
             G.SetSelection(MakeGridRect(2, 1, 2, 2));
             G.ClearSelection(false);
         },
         {"SelectionChangedSaveOld([2 1 2 2])", "SelectionChangedSaveNew"}},
        {"ClearRow recorded, one bracket per cell",
         [](TXStringGridCore& G) {
             // Three columns leave data cells 1 and 2 in the row, so two pairs follow the size
             // change. Both save the rectangle of the whole row, [1 1 2 1], not that of one cell.
             G.SetColCount(3);
             G.ClearRow(1, false, false, true);
         },
         {"SizeChanged(5,5,3,5)", "SelectionChangedSaveOld([1 1 2 1])", "SelectionChangedSaveNew",
          "SelectionChangedSaveOld([1 1 2 1])", "SelectionChangedSaveNew"}},
        {"ClearCol recorded",
         [](TXStringGridCore& G) {
             G.SetRowCount(2);
             G.ClearCol(2, false, true, true);
         },
         {"SizeChanged(5,5,5,2)", "SelectionChangedSaveOld([2 1 2 1])", "SelectionChangedSaveNew"}},
        {"SetTextToSelection",
         [](TXStringGridCore& G) { G.SetTextToSelection("v", false, false, false, false); },
         {"BeginRecord(T)", "CellChanged(1,1,,v)", "EndRecord(T)"}},
        {"DeleteAllRows",
         [](TXStringGridCore& G) { G.DeleteAllRows(false, false); },
         {"BeginRecord(T)", "SelectionChangedSaveOld([1 1 4 4])", "SelectionChangedSaveNew",
          "SizeChanged(5,5,5,2)", "EndRecord(T)"}},
        {"column AutoFitToContents sets a width",
         [](TXStringGridCore& G) { G.Columns().Items(2).AutoFitToContents(1); },
         {"ColWidthsChanged"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TXStringGridCore Grid;
        TFixedAdvanceMeasurer Measurer(7);
        Grid.SetMeasurer(Measurer);
        // Written before the recorder is attached, so this preparation stays out of the recorded
        // calls.
        Grid.SetCells(2, 1, QStringLiteral("old"));
        TRecordingRecorder Recorder;
        Grid.SetSGUndoRedo(&Recorder);
        C.Act(Grid);
        EXPECT_EQ(Recorder.Calls, C.Calls);
    }
}
