/*
 * Tests the row and column operations of TXStringGridCore: insert, delete, clear, swap, move,
 * reverse, invert and copy, plus loading from and saving to lists and other grids. The fixture's
 * Fill sets the data rows, a test then calls one operation and compares the rows as text, with the
 * four data columns joined by bars, so a|||  is a row with text in column 1. Much of what is
 * checked concerns what must stay put or travel along: locked columns, fixed cells, cell objects,
 * captions, the cursor and the Modified flag.
 */
#include "CellEditor.h"
#include "GridTestSupport.h"
#include "XStringGridCore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A grid of four data columns and the given data rows.
class GridRowColOps : public ::testing::Test {
protected:
    // Filling changes the grid as well, so Modified is reset to let a test see just the effect of
    // its own call.
    void Fill(const std::vector<QStringList>& Rows) {
        FillRows(Grid, Rows);
        Grid.Modified = false;
    }
    QStringList AllRows() const { return DataRowTexts(Grid); }
    TXStringGridCore Grid;
};

} // namespace

TEST_F(GridRowColOps, InsertRow) {
    Fill({{"a"}, {"b"}});
    Grid.SetCells(0, 2, QStringLiteral("hdr"));
    Grid.SetObjects(2, 2, 7);
    int SizeEvents = 0;
    Grid.OnSizeChanged = [&](int, int) { ++SizeEvents; };
    // Data cells and objects from row 2 on shift down, so object 7 moves to row 3. The fixed cell
    // does not shift: hdr remains at row 2. The cursor ends in the first data cell of the new row.
    Grid.InsertRow(2);
    EXPECT_EQ(AllRows(), (QStringList{"a|||", "|||", "b|||"}));
    EXPECT_EQ(Grid.Objects(2, 2), NoCellObject);
    EXPECT_EQ(Grid.Objects(2, 3), 7);
    EXPECT_EQ(Grid.Cells(0, 2), QStringLiteral("hdr")) << "fixed cells stay with the new row";
    EXPECT_EQ(SizeEvents, 1);
    EXPECT_TRUE(Grid.Modified);
    EXPECT_EQ(Grid.Row(), 2);
    EXPECT_EQ(Grid.Col(), 1);

    // An index equal to the row count appends a row. Row 0 is the header, so it is refused like
    // the indexes outside the grid.
    Grid.InsertRow(Grid.RowCount());
    EXPECT_EQ(AllRows(), (QStringList{"a|||", "|||", "b|||", "|||"}));
    for (int Bad : {-1, 0, 99}) {
        Grid.InsertRow(Bad);
        EXPECT_EQ(Grid.RowCount(), 5);
    }
    Grid.SetMaxRowCount(5);
    Grid.InsertRow(2);
    EXPECT_EQ(Grid.RowCount(), 5);
}

TEST_F(GridRowColOps, InsertRowRenumbers) {
    Grid.SetNumberingForCol(0);
    Fill({{"a"}, {"b"}});
    Grid.InsertRow(1);
    EXPECT_EQ(Grid.Cells(0, 3), QStringLiteral("3"));
    EXPECT_EQ(Grid.NumberingForCol(), 0);
}

TEST_F(GridRowColOps, DeleteRow) {
    Fill({{"a"}, {"b"}, {"c"}});
    Grid.SetObjects(0, 2, 4);
    Grid.FocusCell(3, 3);
    // The cursor stands on row 3, which no longer exists after the deletion, so it is clamped to
    // the new last row, 2.
    Grid.DeleteRow(2, false, false);
    EXPECT_EQ(AllRows(), (QStringList{"a|||", "c|||"}));
    EXPECT_EQ(Grid.Row(), 2) << "the cursor row is kept (clamped)";
    EXPECT_TRUE(Grid.Modified);
    Grid.DeleteRow(2, false, true);
    EXPECT_EQ(AllRows(), (QStringList{"a|||"}));
    EXPECT_EQ(Grid.Row(), 1);
    // Two rows are left, so index 2 is already past the end.
    for (int Bad : {-1, 0, 2})
        Grid.DeleteRow(Bad, true, true);
    EXPECT_EQ(AllRows(), (QStringList{"a|||"}));
}

TEST_F(GridRowColOps, DeleteRowKeepsTheOnlyDataRowCleared) {
    for (bool DelRow1 : {false, true}) {
        SCOPED_TRACE(DelRow1 ? "DelRow1" : "not DelRow1");
        // Refilled for both flag values, because a grid keeps at least one data row: deleting it
        // clears the row, its fixed cell included, and leaves the row count at 2.
        Fill({{"a", "b"}});
        Grid.SetCells(0, 1, QStringLiteral("h"));
        Grid.DeleteRow(1, DelRow1, true);
        EXPECT_EQ(Grid.RowCount(), 2);
        EXPECT_EQ(AllRows(), (QStringList{"|||"}));
        EXPECT_EQ(Grid.Cells(0, 1), QString());
    }
}

TEST_F(GridRowColOps, DeleteAllRowsKeepsHeaderAndLockedTexts) {
    Grid.SetNumberingForCol(0);
    Fill({{"a", "b"}, {"c", "d"}});
    Grid.Columns().Items(2).SetCaption(QStringLiteral("Nord"));
    Grid.Columns().Items(3).SetLockedForChanges(true);
    Grid.SetCells(3, 1, QStringLiteral("locked"));
    // The grid shrinks to the header and one data row. Text in the locked column survives in that
    // row, the caption stays, and numbering still shows 1.
    Grid.DeleteAllRows(false, false);
    EXPECT_EQ(Grid.RowCount(), 2);
    EXPECT_EQ(Grid.Columns().Items(2).Caption(), QStringLiteral("Nord"));
    EXPECT_EQ(AllRows(), (QStringList{"||locked|"}));
    EXPECT_EQ(Grid.Cells(0, 1), QStringLiteral("1"));
    EXPECT_TRUE(Grid.Modified);
}

TEST_F(GridRowColOps, DeleteEmptyRows) {
    struct Case {
        const char* Name;
        std::vector<QStringList> Rows;
        QStringList Left;
    };
    const std::vector<Case> Cases = {
        {"second, third and fifth empty", {{"1"}, {}, {}, {"4"}, {}}, {"1|||", "4|||"}},
        {"all empty keep one", {{}, {}, {}}, {"|||"}},
        {"none empty", {{"1"}, {"2"}}, {"1|||", "2|||"}},
        {"first empty", {{}, {"2"}}, {"2|||"}},
    };
    // The remaining rows must be the same whether or not a recorder is attached.
    for (bool WithRecorder : {false, true})
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string(C.Name) + (WithRecorder ? " recorded" : ""));
            TXStringGridCore G;
            TRecordingRecorder Recorder;
            if (WithRecorder)
                G.SetSGUndoRedo(&Recorder);
            FillRows(G, C.Rows);
            G.DeleteEmptyRows();
            QStringList Rows;
            for (int Row = 1; Row < G.RowCount(); ++Row)
                Rows.append(RowText(G, Row));
            EXPECT_EQ(Rows, C.Left);
        }
}

TEST_F(GridRowColOps, DeleteEmptyRowsRecordsOneCutPerRun) {
    TRecordingRecorder Recorder;
    Fill({{"1"}, {}, {}, {"4"}, {}});
    Grid.SetSGUndoRedo(&Recorder);
    Grid.DeleteEmptyRows();
    // Adjacent empty rows go as one block, and later indexes refer to the grid as already
    // shortened. Rows 2 and 3 are cut first, taking six rows to four. The empty row 5 has then
    // become row 3, so the second rectangle is [1 3 4 3] and the count drops to three.
    EXPECT_EQ(Recorder.Calls,
              (std::vector<std::string>{"CutSelectionSaveOld([1 2 4 3])", "SizeChanged(5,6,5,4)",
                                        "CutSelectionSaveNew", "CutSelectionSaveOld([1 3 4 3])",
                                        "SizeChanged(5,4,5,3)", "CutSelectionSaveNew"}));
}

// Empty rows remain here but may not be removed, first because the data columns are locked, then
// because the maximum of 4 fixes the row count. The call must give up and return instead of
// looking for empty rows again without end.
TEST_F(GridRowColOps, DeleteEmptyRowsEndsWhenNothingCanBeRemoved) {
    Fill({{}, {}, {"x"}});
    for (int Col = 1; Col < Grid.ColCount(); ++Col)
        Grid.Columns().Items(Col).SetLockedForChanges(true);
    Grid.DeleteEmptyRows();
    EXPECT_EQ(Grid.RowCount(), 4);
    Grid.Columns().Items(2).SetLockedForChanges(false);
    Grid.SetMaxRowCount(4);
    Grid.DeleteEmptyRows();
    EXPECT_EQ(Grid.RowCount(), 4);
}

TEST_F(GridRowColOps, ClearRowAndColumn) {
    Fill({{"a", "b", "c"}, {"d", "e", "f"}});
    Grid.Columns().Items(2).SetLockedForChanges(true);
    Grid.SetObjects(2, 1, 5);
    Grid.SetCells(0, 1, QStringLiteral("h"));
    // Without the two flags, the locked text b and the fixed cell h stay, yet the object in the
    // locked column is removed. With both flags set, the texts go too.
    Grid.ClearRow(1, false, false, false);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("|b||"));
    EXPECT_EQ(Grid.Objects(2, 1), NoCellObject);
    EXPECT_EQ(Grid.Cells(0, 1), QStringLiteral("h"));
    Grid.ClearRow(1, true, true, false);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("|||"));
    EXPECT_EQ(Grid.Cells(0, 1), QString());

    Grid.SetObjects(2, 2, 5);
    // ClearCol differs from ClearRow: it empties a locked column and, called like this, keeps the
    // objects.
    Grid.ClearCol(2, false, false, false);
    EXPECT_EQ(RowText(Grid, 2), QStringLiteral("d||f|")) << "locks are not looked at";
    EXPECT_EQ(Grid.Objects(2, 2), 5);
    EXPECT_FALSE(Grid.Modified);
}

TEST_F(GridRowColOps, ClearAllCells) {
    Fill({{"a", "b"}});
    Grid.Columns().Items(2).SetLockedForChanges(true);
    Grid.Columns().Items(1).SetCaption(QStringLiteral("Denumire"));
    Grid.ColumnsIsInverted = true;
    int EndUpdates = 0;
    Grid.OnEndUpdate = [&] { ++EndUpdates; };
    // Locked text and captions survive this call, but the inverted mark is reset. However many
    // cells are cleared, OnEndUpdate fires once.
    Grid.ClearAllCells(false, false, false, false);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("|b||"));
    EXPECT_EQ(Grid.Columns().Items(1).Caption(), QStringLiteral("Denumire"));
    EXPECT_FALSE(Grid.ColumnsIsInverted);
    EXPECT_EQ(EndUpdates, 1);
    EXPECT_TRUE(Grid.Modified);
    Grid.ClearAllCells(true, false, true, false);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("|||"));
    EXPECT_EQ(Grid.Columns().Items(1).Caption(), QString());
}

namespace {

// Accepts any text, so in a checked write a refusal can be told apart from the number column's.
class TDropDownEditor : public TCellEditor {
public:
    using TCellEditor::TCellEditor;
    bool AcceptsSelectionText(const QString&) const override { return true; }
};

} // namespace

TEST_F(GridRowColOps, SetTextToSelection) {
    TCellEditor RealEditor(QStringLiteral("EditReal"));
    RealEditor.CellFormat().CellType = ctReal;
    RealEditor.CellFormat().SetCellFormatReal(2, -100, 100);
    TDropDownEditor Combo(QStringLiteral("Combo"));
    Grid.Columns().Items(1).SetEditor(&RealEditor);
    Grid.Columns().Items(2).SetEditor(&Combo);
    Grid.Columns().Items(4).SetLockedForChanges(true);
    Grid.SetSelection(MakeGridRect(1, 1, 4, 2));
    struct Case {
        const char* Name;
        QString Value;
        bool Check;
        bool Force;
        bool RemoveGhili;
        QString Row;
    };
    // Row shows columns 1 to 4: number editor, drop-down, no editor, locked. With Check set, a
    // column without an editor is refused as well, so 12.5 reaches columns 1 and 2. Unchecked text
    // goes to the three unlocked columns, and Force adds the locked one. Quotes are removed as a
    // pair, so a single one stays.
    const std::vector<Case> Cases = {
        {"quotes removed", "\"x y\"", false, false, true, "x y|x y|x y|"},
        {"quotes kept", "\"q\"", false, false, false, "\"q\"|\"q\"|\"q\"|"},
        {"a lone quote stays", "\"", false, false, true, "\"|\"|\"|"},
        {"no number refused by the real column", "abc", true, false, false, "|abc||"},
        {"a number suits the real column", "12.5", true, false, false, "12.5|12.5||"},
        {"locked column forced", "z", false, true, false, "z|z|z|z"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid.ClearAllCells(false, false, true, false);
        Grid.SetObjects(3, 1, 9);
        Grid.SetTextToSelection(C.Value, C.Check, true, C.Force, C.RemoveGhili);
        EXPECT_EQ(RowText(Grid, 1), C.Row);
        EXPECT_EQ(RowText(Grid, 2), C.Row);
        // An object is dropped where text is written. Checked writes skip column 3, so its 9
        // stays.
        EXPECT_EQ(Grid.Objects(3, 1), C.Check ? 9 : NoCellObject);
    }
}

TEST_F(GridRowColOps, ClearSelectionNeedsAnUnlockedColumn) {
    Fill({{"a", "b", "c", "d"}});
    Grid.SetSelection(MakeGridRect(1, 1, 4, 1));
    Grid.Columns().Items(1).SetLockedForChanges(true);
    // One locked column is skipped while the others are cleared. Once the four are locked, nothing
    // is cleared, even with the argument set to true.
    Grid.ClearSelection(false);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("a|||"));
    for (int Col = 2; Col < 5; ++Col)
        Grid.Columns().Items(Col).SetLockedForChanges(true);
    Grid.SetCells(2, 1, QStringLiteral("b"));
    Grid.ClearSelection(true);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("a|b||"));
}

TEST_F(GridRowColOps, SwapRows) {
    Fill({{"a"}, {"b"}, {"c"}});
    Grid.SetObjects(0, 1, 2);
    struct Case {
        int From;
        int To;
    };
    // Refused are equal rows, the header, row 4 as the first index past the end, and negative
    // rows.
    for (const Case C : {Case{1, 1}, Case{0, 1}, Case{1, 4}, Case{-1, 2}}) {
        SCOPED_TRACE(std::to_string(C.From) + "," + std::to_string(C.To));
        EXPECT_FALSE(Grid.SwapRows(C.From, C.To, true));
    }
    EXPECT_FALSE(Grid.Modified);
    Grid.SetSelection(MakeGridRect(1, 1, 3, 1));
    // The whole row travels, including the object in fixed column 0, and the selection keeps its
    // columns 1 to 3 while following to row 3.
    EXPECT_TRUE(Grid.SwapRows(1, 3, true));
    EXPECT_EQ(AllRows(), (QStringList{"c|||", "b|||", "a|||"}));
    EXPECT_EQ(Grid.Objects(0, 3), 2);
    EXPECT_TRUE(GridRectEquals(Grid.Selection(), MakeGridRect(1, 3, 3, 3)));
    EXPECT_TRUE(Grid.Modified);
}

TEST_F(GridRowColOps, SwapColumnsExchangesItemsWithTheirData) {
    Fill({{"a", "b", "c", "d"}});
    Grid.Columns().Items(1).SetCaption(QStringLiteral("Nord"));
    Grid.Columns().Items(4).SetCaption(QStringLiteral("Cod"));
    Grid.SetColWidths(1, 90);
    // Addresses are taken before the swap to show that the items themselves change places. A
    // pointer to an item follows its column, and Index is updated from 1 to 4.
    TXStringColumnItem* North = &Grid.Columns().Items(1);
    TXStringColumnItem* Code = &Grid.Columns().Items(4);
    North->SetAlignment(Qt::AlignRight);
    EXPECT_FALSE(Grid.SwapColumns(0, 1, false));
    EXPECT_FALSE(Grid.SwapColumns(2, 2, false));
    EXPECT_FALSE(Grid.SwapColumns(2, 5, false));
    ASSERT_TRUE(Grid.SwapColumns(1, 4, true));
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("d|b|c|a"));
    EXPECT_EQ(&Grid.Columns().Items(4), North);
    EXPECT_EQ(&Grid.Columns().Items(1), Code);
    EXPECT_EQ(North->Index(), 4);
    EXPECT_EQ(North->Caption(), QStringLiteral("Nord"));
    EXPECT_EQ(North->Width(), 90);
    EXPECT_EQ(Code->Caption(), QStringLiteral("Cod"));
    EXPECT_EQ(Grid.Col(), 4);
}

TEST_F(GridRowColOps, MoveRowAndColumnRotate) {
    Fill({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    Grid.SetRowHeights(1, 40);
    // A move rotates the rows between source and target: a goes to row 3, b and c each step up by
    // one, and d is untouched. The row height travels with a, and the opposite move restores the
    // order.
    Grid.MoveRow(1, 3);
    EXPECT_EQ(AllRows(), (QStringList{"b|2||", "c|3||", "a|1||", "d|4||"}));
    EXPECT_EQ(Grid.RowHeights(3), 40);
    EXPECT_EQ(Grid.RowHeights(1), 24);
    Grid.MoveRow(3, 1);
    EXPECT_EQ(AllRows(), (QStringList{"a|1||", "b|2||", "c|3||", "d|4||"}));

    TXStringColumnItem* First = &Grid.Columns().Items(1);
    Grid.SetColWidths(1, 33);
    Grid.MoveColumn(1, 3);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("1||a|"));
    EXPECT_EQ(&Grid.Columns().Items(3), First);
    EXPECT_EQ(Grid.ColWidths(3), 33);
    Grid.MoveColumn(3, 1);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("a|1||"));
    for (int Bad : {-1, 5, 99}) {
        Grid.MoveRow(Bad, 1);
        Grid.MoveColumn(1, Bad);
    }
    EXPECT_EQ(AllRows(), (QStringList{"a|1||", "b|2||", "c|3||", "d|4||"}));
}

TEST_F(GridRowColOps, ReverseRowsAndSelection) {
    struct Case {
        int Rows;
        int Exchanges;
    };
    // Pairs are exchanged from the outside in, with one recorder call for each: five rows need 5 /
    // 2 = 2 and leave the middle one in place.
    for (const Case C : {Case{5, 2}, Case{1, 0}, Case{4, 2}}) {
        SCOPED_TRACE(C.Rows);
        TXStringGridCore G;
        std::vector<QStringList> Rows;
        for (int i = 0; i < C.Rows; ++i)
            Rows.push_back({QString::number(i)});
        FillRows(G, Rows);
        TRecordingRecorder Recorder;
        G.SetSGUndoRedo(&Recorder);
        G.ReverseRows();
        EXPECT_EQ(static_cast<int>(Recorder.Calls.size()), C.Exchanges);
        EXPECT_EQ(G.Cells(1, 1), QString::number(C.Rows - 1));
        EXPECT_EQ(G.Cells(1, C.Rows), QStringLiteral("0"));
    }
    Fill({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    Grid.SetObjects(1, 1, 8);
    Grid.SetSelection(MakeGridRect(1, 1, 1, 3));
    // Just the texts of the selected column are reversed; column 2 and the object in (1,1) stay.
    Grid.ReverseSelection();
    EXPECT_EQ(AllRows(), (QStringList{"c|1||", "b|2||", "a|3||"}));
    EXPECT_EQ(Grid.Objects(1, 1), 8);
}

TEST_F(GridRowColOps, InvertColumnsTwiceRestores) {
    Grid.InvertColumns(1, 2, true, {});
    EXPECT_FALSE(Grid.ColumnsIsInverted) << "an empty grid is left alone";
    Fill({{"a", "b"}, {"c", "d"}});
    Grid.Columns().Items(1).SetCaption(QStringLiteral("N"));
    std::vector<int> Progress;
    // Progress is reported for row 0 too, since the captions are exchanged with the data. The
    // inverted mark flips with each run, so a second run clears it.
    Grid.InvertColumns(1, 2, true, [&](int Row) { Progress.push_back(Row); });
    EXPECT_EQ(Progress, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("b|a||"));
    EXPECT_EQ(Grid.Columns().Items(2).Caption(), QStringLiteral("N"));
    EXPECT_TRUE(Grid.ColumnsIsInverted);
    Grid.InvertColumns(1, 2, true, {});
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("a|b||"));
    EXPECT_FALSE(Grid.ColumnsIsInverted);
    EXPECT_FALSE(Grid.Modified);
    Grid.InvertColumns(-1, 9, false, {});
}

TEST_F(GridRowColOps, MultiplyCol) {
    Fill({{"a", "b"}});
    Grid.SetObjects(1, 1, 3);
    Grid.MultiplyCol(1, 3, false);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("a|b|a|"));
    EXPECT_EQ(Grid.Objects(3, 1), 3);
    Grid.Columns().Items(4).SetLockedForChanges(true);
    // A locked target, a fixed source and a column copied onto itself are ignored. Copying column
    // 0 would otherwise blank the b.
    Grid.MultiplyCol(1, 4, false);
    Grid.MultiplyCol(0, 2, false);
    Grid.MultiplyCol(2, 2, false);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("a|b|a|"));
}

TEST_F(GridRowColOps, LoadFromStringList) {
    struct Case {
        const char* Name;
        QStringList Lines;
        int MaxRows;
        QStringList Rows;
    };
    const std::vector<Case> Cases = {
        {"missing fields are empty", {"a;b;c", "d"}, 0, {"a|b|c|", "d|||"}},
        {"extra fields are cut", {"1;2;3;4;5;6"}, 0, {"1|2|3|4"}},
        {"empty fields", {";;x;", ""}, 0, {"||x|", "|||"}},
        {"maxRows", {"a", "b", "c"}, 2, {"a|||", "b|||"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TXStringGridCore G;
        G.SetCells(1, 1, QStringLiteral("old"));
        G.LoadFromStringList(C.Lines, u';', C.MaxRows);
        QStringList Rows;
        for (int Row = 1; Row < G.RowCount(); ++Row)
            Rows.append(RowText(G, Row));
        EXPECT_EQ(Rows, C.Rows);
    }
    Grid.Columns().Items(2).SetLockedForChanges(true);
    // Three rows hold two data rows, so the third line is dropped. The locked column still uses up
    // its field: b is discarded and c lands in column 3 instead of sliding into column 2.
    Grid.SetMaxRowCount(3);
    Grid.SetCells(2, 1, QStringLiteral("kept"));
    const QString Big(10 * 1024 * 1024, u'x');
    Grid.LoadFromStringList({"a;b;c", Big + ";y", "ignored"}, u';', 0);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("a|kept|c|"));
    EXPECT_EQ(Grid.Cells(1, 2).size(), Big.size());
    // The 3 stands for the bars between four columns; a stored y would make it 4.
    EXPECT_EQ(RowText(Grid, 2).size(), Big.size() + 3) << "y went to the locked column";
    EXPECT_EQ(Grid.RowCount(), 3);
    Grid.LoadFromStringList({}, u';', 0);
    EXPECT_EQ(Grid.RowCount(), 3);
}

TEST_F(GridRowColOps, CopyToListsAndOtherGrids) {
    Fill({{"a", "b"}, {}, {"c", "d", "e", "f"}});
    QStringList Lines{"stale"};
    Grid.CopyGridToStringList(Lines, false, u';', 0);
    EXPECT_EQ(Lines, (QStringList{"a;b;;", ";;;", "c;d;e;f"}));
    // The limit counts rows examined, not lines produced: rows 1 and 2 are read, the blank second
    // one is skipped, and row 3 is not fetched in its place.
    Grid.CopyGridToStringList(Lines, true, u'\t', 2);
    EXPECT_EQ(Lines, (QStringList{"a\tb\t\t"}));
    EXPECT_EQ(Grid.GetCsvRowTexts(3, QStringLiteral(",")), QStringLiteral("c,d,e,f"));
    EXPECT_EQ(Grid.GetCsvRowTexts(9, QStringLiteral(",")), QString());

    TXStringGridCore Copy;
    Copy.SetColCount(4);
    Copy.Columns().Items(2).SetLockedForChanges(true);
    // Copy has three data columns, so f has no place, and d is held back by the locked column 2.
    // Loading a blank grid afterwards leaves the four rows instead of taking over its five.
    Copy.LoadFromXStringGrid(Grid, 0);
    EXPECT_EQ(Copy.RowCount(), 4);
    EXPECT_EQ(RowText(Copy, 3), QStringLiteral("c||e"));
    Copy.LoadFromXStringGrid(TXStringGridCore(), 0);
    EXPECT_EQ(Copy.RowCount(), 4);

    Grid.SetColWidths(2, 99);
    Copy.CopyColWidths(Grid);
    EXPECT_EQ(Copy.ColWidths(2), 99);
    EXPECT_EQ(Grid.GetColumnsWidths(1, 2), 64 + 99);
    // A negative start, a reversed range and an end past the last column give 0, not a partial
    // sum.
    for (auto [From, To] : {std::pair{-1, 2}, {3, 2}, {1, 5}})
        EXPECT_EQ(Grid.GetColumnsWidths(From, To), 0);

    QStringList Column{"stale"};
    // The list is replaced, not appended to, and a blank cell keeps its place. A reversed row
    // range empties the list.
    Grid.GetColArray(1, 1, 3, true, false, Column);
    EXPECT_EQ(Column, (QStringList{"A", "", "C"}));
    Grid.GetColArray(1, 2, 1, false, false, Column);
    EXPECT_TRUE(Column.isEmpty());
}
