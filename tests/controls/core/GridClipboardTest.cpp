/*
 * Checks how a string grid turns cells into clipboard text and text back into cells. Copying joins
 * the cells with tabs and line breaks and quotes those that a paste would split; pasting splits
 * the text into lines and fields and writes them from the focused cell on, by the rules of each
 * column. The options choose the delimiters, but a text that holds a tab is split at tabs only.
 * Cutting, cell objects and the calls to the undo recorder are checked on the same grids. The
 * fixture puts a fake clipboard under its grid, so the system's one is not touched.
 */
#include "CellEditor.h"
#include "GridPasteText.h"
#include "GridTestSupport.h"
#include "XStringGridCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The goEx names are bit numbers, so each is shifted into place before it joins the set. Every set
// here contains the one before it.
constexpr TGridOptionsEx TabOnly = 1U << goExUsePasteDelimCharTab;
constexpr TGridOptionsEx TabAndComma = TabOnly | (1U << goExUsePasteDelimCharComma);
constexpr TGridOptionsEx TabCommaSpace = TabAndComma | (1U << goExUsePasteDelimCharSpace);

// An editor with a fixed list of items. DropDownItems hands out a pointer to the editor's own
// list, so the pointer is good only as long as the editor lives.
class TDropDownEditor : public TCellEditor {
public:
    explicit TDropDownEditor(QStringList Items) : FItems(std::move(Items)) {}
    const QStringList* DropDownItems() const override { return &FItems; }

private:
    QStringList FItems;
};

// A grid of four data columns on a fake clipboard.
class GridClipboard : public ::testing::Test {
protected:
    GridClipboard() { Grid.SetClipboardPort(&Clipboard); }
    QStringList AllRows() const { return DataRowTexts(Grid); }
    // Declared before the grid, which keeps a pointer to it: members are destroyed in reverse
    // order, so the clipboard outlives the grid.
    TFakeClipboard Clipboard;
    TXStringGridCore Grid;
};

} // namespace

TEST_F(GridClipboard, CopyTextOfABlock) {
    FillRows(Grid, {{"a", "b"}, {"c", "d"}});
    Grid.SetSelection(MakeGridRect(1, 1, 2, 2));
    Grid.CopySelectionToClipBoard();
    EXPECT_EQ(Clipboard.Held, QStringLiteral("a\tb\r\nc\td"));
    // Up to here the text had no line break after its last row. Emptying the last cell of the
    // block adds one.
    Grid.SetCells(2, 2, QString());
    EXPECT_EQ(Grid.GetSelectedTexts(true), QStringLiteral("a\tb\r\nc\t\r\n"))
        << "an empty last cell ends the text with a line break";
    // The formatted texts go to the clipboard, the raw ones on request.
    TCellEditor Real;
    Real.CellFormat().CellType = ctReal;
    // Two decimals, so the raw 1.5 is formatted as 1.50 and the two kinds of text can be told
    // apart.
    Real.CellFormat().SetCellFormatReal(2, 0, 0);
    Grid.Columns().Items(1).SetEditor(&Real);
    Grid.SetCells(1, 1, QStringLiteral("1.5"));
    EXPECT_EQ(Grid.GetTextsFromRect(MakeGridRect(1, 1, 1, 1), true), QStringLiteral("1.50"));
    EXPECT_EQ(Grid.GetTextsFromRect(MakeGridRect(1, 1, 1, 1), false), QStringLiteral("1.5"));
    Grid.Columns().Items(1).SetEditor(nullptr);
}

// Quoting follows the paste options in force: a cell with the separator is quoted while that
// separator splits and copied bare while it does not. A quote inside a quoted cell is doubled,
// except in an angle text or an angle column, where it stays single.
TEST_F(GridClipboard, CopyQuotesCellsThatAPasteWouldSplit) {
    // The texts are built with the separator the grid itself uses, so the cases hold whichever
    // character that is.
    const QChar Sep = GridListSeparator();
    TCellEditor Angle;
    Angle.CellFormat().CellType = ctAngle;
    struct Case {
        const char* Name;
        TGridOptionsEx Options;
        QString Cell;
        bool AngleColumn;
        QString Copied;
    };
    const std::vector<Case> Cases = {
        {"separator", TabAndComma, QString("1%15").arg(Sep), false, QString("\"1%15\"").arg(Sep)},
        {"separator off", TabOnly, QString("1%15").arg(Sep), false, QString("1%15").arg(Sep)},
        {"doubled quote", TabAndComma, QString("a%1\"b").arg(Sep), false,
         QString("\"a%1\"\"b\"").arg(Sep)},
        {"seconds sign", TabAndComma, QString("45\u00B030'15%15\"N").arg(Sep), false,
         QString("\"45\u00B030'15%15\"N\"").arg(Sep)},
        {"angle column", TabAndComma, QString("a%1\"b").arg(Sep), true,
         QString("\"a%1\"b\"").arg(Sep)},
        {"space", TabCommaSpace, QStringLiteral("a b"), false, QStringLiteral("\"a b\"")},
        {"space off", TabAndComma, QStringLiteral("a b"), false, QStringLiteral("a b")},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid.SetOptionsEx(C.Options);
        // All cases share one grid, so the editor is also taken off again for the cases without an
        // angle column.
        Grid.Columns().Items(1).SetEditor(C.AngleColumn ? &Angle : nullptr);
        Grid.SetCells(1, 1, C.Cell);
        EXPECT_EQ(Grid.GetTextsFromRect(MakeGridRect(1, 1, 1, 1), false), C.Copied);
    }
    Grid.Columns().Items(1).SetEditor(nullptr);
}

TEST_F(GridClipboard, PasteSplitsLinesIntoFields) {
    const QChar Sep = GridListSeparator();
    struct Case {
        const char* Name;
        TGridOptionsEx Options;
        QString Text;
        QStringList Rows;
    };
    // RowText joins the four data columns with "|", so "a|b||" is a row with two filled cells.
    // Quotes are removed only from a field with a delimiter between them: "x,y" in quotes loses
    // them, "ab" in quotes keeps them.
    const std::vector<Case> Cases = {
        {"tabs", TabOnly, QStringLiteral("a\tb\r\nc\td\r\n"), {"a|b||", "c|d||"}},
        {"quoted separator",
         TabAndComma,
         QString("\"x%1y\"%1z").arg(Sep),
         {QString("x%1y|z||").arg(Sep)}},
        {"doubled quotes",
         TabAndComma,
         QString("\"a%1\"\"b\"").arg(Sep),
         {QString("a%1\"b|||").arg(Sep)}},
        {"quotes without delimiter stay", TabAndComma, QStringLiteral("\"ab\""), {"\"ab\"|||"}},
        {"empty fields", TabAndComma, QString("%1%1c%1").arg(Sep), {"||c|"}},
        {"space", TabCommaSpace, QStringLiteral("p 1 \"a b\""), {"p|1|a b|"}},
        {"lone CR and LF", TabOnly, QStringLiteral("a\rb\nc"), {"a|||", "b|||", "c|||"}},
        {"beyond the last column", TabOnly, QStringLiteral("1\t2\t3\t4\t5\t6"), {"1|2|3|4"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A new grid for each case, so that no row of an earlier paste is left. No cell is
        // focused, and the paste starts at the first data cell.
        TXStringGridCore Fresh;
        Fresh.SetOptionsEx(C.Options);
        Fresh.PasteAndSelect(C.Text, true);
        QStringList Rows;
        for (int Row = 1; Row <= static_cast<int>(C.Rows.size()); ++Row)
            Rows.append(RowText(Fresh, Row));
        EXPECT_EQ(Rows, C.Rows);
    }
}

// One tab in the text is enough to switch off the separator and the space as delimiters, although
// the options allow both. A field that opens with a quote may then run across tabs and line breaks
// up to its closing quote.
TEST_F(GridClipboard, ASpreadsheetsTextSplitsOnTabsOnlyAndKeepsQuotedFields) {
    const QChar Sep = GridListSeparator();
    struct Case {
        const char* Name;
        QString Text;
        QStringList Rows;
    };
    // A doubled quote inside a quoted field normally stands for one quote. In the seconds sign
    // case, though, two quotes stand right before the tab: the first is kept as the sign and the
    // second closes the field, or the field would run on into the next one. An opening quote
    // without a closing one is plain text, so the tab after it still splits.
    const std::vector<Case> Cases = {
        {"separator and space stay in the cell",
         QString("Smith%1 John\t12\r\nDoe\t7\r\n").arg(Sep),
         {QString("Smith%1 John|12|~|~").arg(Sep), "Doe|7|~|~"}},
        {"a quoted field holds tabs, separators and line breaks",
         QString("\"a\tb%1c\"\t\"d\r\ne\"\tx").arg(Sep),
         {QString("a\tb%1c|d\r\ne|x|~").arg(Sep)}},
        {"doubled quotes", "\"say \"\"hi\"\"\"\t1", {"say \"hi\"|1|~|~"}},
        {"a quote inside an unquoted field stays",
         "5\"\t45\u00B030'15\"N",
         {"5\"|45\u00B030'15\"N|~|~"}},
        {"seconds sign before the closing quote",
         "\"45\u00B0 30' 15\"\"\tx\r\n\"1\"N 2\"\ty",
         {"45\u00B0 30' 15\"|x|~|~", "1\"N 2|y|~|~"}},
        {"a quote never closed is kept", "\"ab\tc", {"\"ab|c|~|~"}},
        {"an empty line empties one cell", "a\tb\r\n\r\nc\t", {"a|b|~|~", "|~|~|~", "c||~|~"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TXStringGridCore Fresh;
        Fresh.SetOptionsEx(TabCommaSpace);
        // Cells the paste leaves alone keep their "~".
        FillRows(Fresh, {{"~", "~", "~", "~"}, {"~", "~", "~", "~"}, {"~", "~", "~", "~"}});
        Fresh.FocusCell(1, 1);
        Fresh.PasteAndSelect(C.Text, true);
        QStringList Rows;
        for (int Row = 1; Row <= static_cast<int>(C.Rows.size()); ++Row)
            Rows.append(RowText(Fresh, Row));
        EXPECT_EQ(Rows, C.Rows);
        // The selection ends at the last pasted row. A line break inside quotes adds none: the
        // text with "d" and "e" on two lines fills a single row, so Bottom is 1.
        EXPECT_EQ(Fresh.Selection().Bottom, static_cast<int>(C.Rows.size()));
    }
    // Given lines with tabs are split the same way, one row each.
    TXStringGridCore Lines;
    Lines.SetOptionsEx(TabCommaSpace);
    // The tab in the first string decides for it: the separator and the space stay in the cell,
    // and the quoted field keeps its inner tab.
    Lines.PasteAndSelect(QStringList{QString("x%1 y\t\"q\tr\"").arg(Sep), "z"}, true);
    EXPECT_EQ(RowText(Lines, 1), QString("x%1 y|q\tr||").arg(Sep));
    EXPECT_EQ(RowText(Lines, 2), "z|||");
}

TEST_F(GridClipboard, FieldsPastTheLastColumnAreReported) {
    std::vector<int> Reports;
    Grid.OnPasteFieldsDropped = [&](int Count) { Reports.push_back(Count); };
    Grid.FocusCell(3, 1);
    // From column 3 there is room for two fields. The first line has four and loses two; the other
    // lines fit.
    Grid.PasteAndSelect(QStringLiteral("1\t2\t3\t4\r\n5\t6\r\n7"), true);
    EXPECT_EQ(RowText(Grid, 1), "||1|2");
    EXPECT_EQ(Grid.PasteDroppedFields(), 2);
    Grid.FocusCell(1, 1);
    // A paste without losses sets the count back to 0 and leaves the callback alone, so Reports
    // still holds only the 2 of the first paste.
    Grid.PasteAndSelect(QStringList{"a,b", "c"}, true);
    EXPECT_EQ(Grid.PasteDroppedFields(), 0);
    EXPECT_EQ(Reports, std::vector<int>{2}) << "a paste that keeps every field reports nothing";
}

TEST_F(GridClipboard, CellsThatWouldSplitAreQuotedInASpreadsheetsText) {
    Grid.SetOptionsEx(TabOnly);
    FillRows(Grid, {{"a\tb", "\"q\"", "c\r\nd", "say \"x\""}});
    const QString Wide = Grid.GetTextsFromRect(MakeGridRect(1, 1, 4, 1), false);
    // Four cells, three reasons. The tab and the line break would split their cells. The cell "q"
    // begins with a quote, which the paste would take for an opening one, so it is quoted and its
    // own quotes are doubled. In the last cell the quote is not the first character and can stay
    // as it is.
    EXPECT_EQ(Wide, QStringLiteral("\"a\tb\"\t\"\"\"q\"\"\"\t\"c\r\nd\"\tsay \"x\""));
    TXStringGridCore Copy;
    Copy.SetOptionsEx(TabOnly);
    Copy.PasteAndSelect(Wide, true);
    EXPECT_EQ(RowText(Copy, 1), RowText(Grid, 1));
    // One column: quoted only when it holds a tab, so that the paste keeps it.
    EXPECT_EQ(Grid.GetTextsFromRect(MakeGridRect(2, 1, 2, 1), false), QStringLiteral("\"q\""));
    // Without a tab in the text, a paste leaves quotes around a plain field alone, which is why
    // "q" was copied unchanged just before. This cell brings its own tab and has to be quoted.
    EXPECT_EQ(Grid.GetTextsFromRect(MakeGridRect(1, 1, 1, 1), false), QStringLiteral("\"a\tb\""));
}

TEST_F(GridClipboard, PasteAtTheCursorGrowsTheGridAndSelectsTheBlock) {
    FillRows(Grid, {{"a"}, {"b"}, {"c"}});
    // Cleared after the filling, so that the flag seen later comes from the paste.
    Grid.Modified = false;
    int Updates = 0;
    Grid.OnEndUpdate = [&] { ++Updates; };
    Grid.FocusCell(2, 3);
    Grid.PasteAndSelect(QStringLiteral("1\t2\n3\n4"), true);
    EXPECT_EQ(AllRows(), (QStringList{"a|||", "b|||", "c|1|2|", "|3||", "|4||"}));
    // The block is as wide as the longest line, two fields, although the lines below have one
    // each.
    EXPECT_TRUE(GridRectEquals(Grid.Selection(), MakeGridRect(2, 3, 3, 5)));
    // However many cells and rows a paste writes, it counts as one update to the outside.
    EXPECT_EQ(Updates, 1);
    EXPECT_TRUE(Grid.Modified);

    // With a fixed row count the lines beyond it are dropped.
    TXStringGridCore Fixed;
    // The count includes the header row 0, so row 3 is the last one and only "x" finds a place.
    Fixed.SetMaxRowCount(4);
    Fixed.FocusCell(1, 3);
    Fixed.PasteAndSelect(QStringLiteral("x\ny\nz"), true);
    EXPECT_EQ(Fixed.RowCount(), 4);
    EXPECT_EQ(Fixed.Cells(1, 3), QStringLiteral("x"));
    EXPECT_EQ(Fixed.MaxRowCount(), 4);

    // An empty line empties the cell at the start column.
    Grid.FocusCell(1, 1);
    Grid.PasteAndSelect(QStringLiteral("\nB"), false);
    EXPECT_EQ(Grid.Cells(1, 1), QString());
    EXPECT_EQ(Grid.Cells(1, 2), QStringLiteral("B"));
}

TEST_F(GridClipboard, PasteFollowsTheColumns) {
    TCellEditor Real;
    Real.CellFormat().CellType = ctReal;
    Real.CellFormat().SetCellFormatReal(3, 0, 0);
    TDropDownEditor Combo({QStringLiteral("AX"), QStringLiteral("K1")});
    Grid.Columns().Items(1).SetEditor(&Real);
    Grid.Columns().Items(2).SetEditor(&Combo);
    // A locked column still uses up its field: "x" is dropped and the 2 after it lands in column
    // 4, not in column 3.
    Grid.Columns().Items(3).SetLockedForChanges(true);
    Grid.Columns().Items(4).SetEditor(&Real);
    // Column 4 stores the formatted text, 2.000. Column 1 has the same editor without this flag
    // and stores 1.25, with the decimal comma turned into a point.
    Grid.Columns().Items(4).SetKeepFormatedText(true);
    Grid.SetOptionsEx(TabOnly);
    Grid.SaveObjIdxComboAtPaste = true;
    Grid.SetCells(3, 1, QStringLiteral("kept"));
    // An object set beforehand shows that a text not in the list clears the old object as well as
    // the cell.
    Grid.SetObjects(2, 2, 9);
    Grid.FocusCell(1, 1);
    Grid.PasteAndSelect(QStringLiteral("1,25\tK1\tx\t2\n7\tZZ"), true);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("1.25|K1|kept|2.000"));
    EXPECT_EQ(RowText(Grid, 2), QStringLiteral("7|||"));
    EXPECT_EQ(Grid.Objects(2, 1), 2) << "the item's index + 1";
    EXPECT_EQ(Grid.Objects(2, 2), NoCellObject) << "a text not among the items";
    for (int Col = 1; Col <= 4; ++Col)
        Grid.Columns().Items(Col).SetEditor(nullptr);
}

TEST_F(GridClipboard, GivenTextsPasteWhileTheClipboardIsEmpty) {
    ASSERT_TRUE(Clipboard.Held.isEmpty());
    Grid.PasteAndSelect(QStringList{QStringLiteral("given")}, false);
    EXPECT_EQ(Grid.Cells(1, 1), QStringLiteral("given"));
    Grid.FocusCell(1, 2);
    // The objects go to the focused cell as a block of the given width and height, here one by
    // one.
    Grid.PasteObjects({5}, 1, 1);
    EXPECT_EQ(Grid.Objects(1, 2), 5);

    // The clipboard paste needs text on the clipboard.
    Grid.FocusCell(2, 1);
    Grid.PasteAndSelect(nullptr);
    EXPECT_EQ(Grid.Cells(2, 1), QString());
    // A grid whose data columns are all locked takes nothing.
    for (int Col = 1; Col <= 4; ++Col)
        Grid.Columns().Items(Col).SetLockedForChanges(true);
    Grid.FocusCell(1, 1);
    Grid.PasteAndSelect(QStringLiteral("other"), false);
    EXPECT_EQ(Grid.Cells(1, 1), QStringLiteral("given"));
}

TEST_F(GridClipboard, ClipboardPasteTellsTheRecorderAndTheOwner) {
    TRecordingRecorder Recorder;
    Grid.SetSGUndoRedo(&Recorder);
    Clipboard.Held = QStringLiteral("a\tb\r\nc\td\r\ne");
    Grid.FocusCell(3, 4);
    int OwnerCalls = 0;
    Grid.PasteAndSelect([&](TXStringGridCore& Pasted) {
        ++OwnerCalls;
        EXPECT_EQ(&Pasted, &Grid);
    });
    EXPECT_EQ(OwnerCalls, 1);
    EXPECT_EQ(Grid.RowCount(), 7);
    EXPECT_EQ(RowText(Grid, 6), QStringLiteral("||e|"));
    // The order matters to the recorder. The grid first grows from 5 to 7 rows, so that the whole
    // block exists; the old contents are saved next, before anything is overwritten, and the new
    // ones at the end.
    EXPECT_EQ(Recorder.Calls, (std::vector<std::string>{"SizeChanged(5,5,5,7)",
                                                        "SelectionChangedSaveOld([3 4 4 6])",
                                                        "SelectionChangedSaveNewTo([3 4 4 6])"}));
    // The recorder is a local and is gone before the fixture's grid, so the grid must let go of
    // its pointer here.
    Grid.SetSGUndoRedo(nullptr);
}

TEST_F(GridClipboard, RectAfterPasteIsThePastedBlock) {
    Grid.SetOptionsEx(TabOnly);
    Grid.FocusCell(2, 4);
    const QStringList Lines{"1\t2\t3\t4", "5", "6"};
    // Four fields from column 2 would reach column 5, but the block ends at column 4, the last
    // one. Three lines from row 4 end at row 6.
    EXPECT_TRUE(GridRectEquals(Grid.GetGridRectAfterPaste(Lines), MakeGridRect(2, 4, 4, 6)));
    EXPECT_EQ(Grid.RowCount(), 7) << "the rows are made as the paste would";
    EXPECT_EQ(Grid.Cells(2, 4), QString()) << "nothing is written";
    // With no lines there is no block, and the current selection comes back.
    EXPECT_TRUE(GridRectEquals(Grid.GetGridRectAfterPaste({}), Grid.Selection()));
}

TEST_F(GridClipboard, CutWholeRowsRemovesThem) {
    struct Case {
        const char* Name;
        int Top, Bottom;
        int MaxRowCount;
        QStringList Rows;
    };
    // Rows selected over all data columns are removed and the rows below move up. Two cases
    // differ: cutting all rows leaves one empty row, and with a fixed row count the cut rows are
    // emptied in place, since the count may not shrink.
    const std::vector<Case> Cases = {
        {"rows 2-3 of 5", 2, 3, 0, {"1|x||", "4|x||", "5|x||"}},
        {"all rows", 1, 5, 0, {"|||"}},
        {"last rows", 4, 5, 0, {"1|x||", "2|x||", "3|x||"}},
        {"fixed row count", 2, 3, 6, {"1|x||", "|||", "|||", "4|x||", "5|x||"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TXStringGridCore Cut;
        Cut.SetClipboardPort(&Clipboard);
        Cut.SetNumberingForCol(0);
        FillRows(Cut, {{"1", "x"}, {"2", "x"}, {"3", "x"}, {"4", "x"}, {"5", "x"}});
        if (C.MaxRowCount > 0)
            Cut.SetMaxRowCount(C.MaxRowCount);
        Cut.SetObjects(1, 4, 4);
        Cut.SetSelection(MakeGridRect(1, C.Top, 4, C.Bottom));
        Cut.CutSelection(true, false);
        QStringList Rows;
        for (int Row = 1; Row < Cut.RowCount() && Rows.size() < C.Rows.size(); ++Row)
            Rows.append(RowText(Cut, Row));
        EXPECT_EQ(Rows, C.Rows);
        // Column 0 shows the row numbers, so after the cut the last row must carry its new number.
        EXPECT_EQ(Cut.Cells(0, Cut.RowCount() - 1), QString::number(Cut.RowCount() - 1));
    }
    // Rows 2-3 of 5 cut: the object of row 4 went up with it, the text was copied.
    TXStringGridCore Cut;
    Cut.SetClipboardPort(&Clipboard);
    FillRows(Cut, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}});
    Cut.SetObjects(1, 4, 4);
    Cut.SetSelection(MakeGridRect(1, 2, 4, 3));
    Cut.CutSelection(true, false);
    // Every cut row ends with empty cells, so the text also ends with a line break.
    EXPECT_EQ(Clipboard.Held, QStringLiteral("2\t\t\t\r\n3\t\t\t\r\n"));
    EXPECT_EQ(Cut.Objects(1, 2), 4);
    EXPECT_EQ(Cut.RowCount(), 4);
}

TEST_F(GridClipboard, CutPartOfARowClearsIt) {
    TRecordingRecorder Recorder;
    FillRows(Grid, {{"a", "b", "c", "d"}, {"e", "f", "g", "h"}});
    Grid.SetSGUndoRedo(&Recorder);
    Grid.SetSelection(MakeGridRect(2, 1, 3, 2));
    // The columns are only partly selected, so the cells are cleared and both rows stay. The first
    // argument is false here, and the clipboard stays empty.
    Grid.CutSelection(false, false);
    EXPECT_EQ(AllRows(), (QStringList{"a|||d", "e|||h"}));
    // The old contents have to be saved before the cells are cleared, and the new ones after
    // everything else.
    EXPECT_EQ(Recorder.Calls.front(), "CutSelectionSaveOld([2 1 3 2])");
    EXPECT_EQ(Recorder.Calls.back(), "CutSelectionSaveNew");
    EXPECT_TRUE(Clipboard.Held.isEmpty());
    Grid.SetSGUndoRedo(nullptr);
}

TEST_F(GridClipboard, ObjectsOfTheSelectionGoElsewhere) {
    Grid.SetObjects(1, 1, 1);
    Grid.SetObjects(2, 1, 2);
    Grid.SetObjects(1, 2, 3);
    Grid.SetSelection(MakeGridRect(1, 1, 2, 2));
    std::vector<TCellObject> Objects;
    std::vector<int> Cols;
    int Width = 0;
    int Height = 0;
    Grid.GetSelectedObjects(Objects, Cols, Width, Height);
    // The objects come row by row, with 0 for the cell that has none. Cols runs parallel to them
    // and gives the column of each.
    EXPECT_EQ(Objects, (std::vector<TCellObject>{1, 2, 3, 0}));
    EXPECT_EQ(Cols, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(Width, 2);
    EXPECT_EQ(Height, 2);

    Grid.Columns().Items(4).SetLockedForChanges(true);
    Grid.FocusCell(3, 4);
    Grid.Modified = false;
    // Unlike a text paste, this one adds no rows: the block's second row would be row 5, the grid
    // ends at row 4, and those objects are dropped.
    Grid.PasteObjects(Objects, Width, Height);
    EXPECT_EQ(Grid.Objects(3, 4), 1);
    EXPECT_EQ(Grid.Objects(4, 4), NoCellObject) << "locked";
    EXPECT_EQ(Grid.Objects(3, 5), NoCellObject) << "below the grid";
    EXPECT_TRUE(Grid.Modified);
    Grid.FocusCell(1, 1);
    // 3 by 1 makes three cells for four objects, so nothing at all is written.
    Grid.PasteObjects(Objects, 3, 1);
    EXPECT_EQ(Grid.Objects(3, 1), NoCellObject) << "the size does not match the objects";
}

// Copying and pasting must agree on quoting. Cells with spaces, separators and quotes, and empty
// ones between them, have to come back in the same columns.
TEST_F(GridClipboard, CopiedTextPastesBackToTheSameCells) {
    Grid.SetOptionsEx(TabCommaSpace);
    const QChar Sep = GridListSeparator();
    FillRows(Grid, {{"a b", QString("1%12").arg(Sep), "q\"uote", ""},
                    {QString("x%1\"y").arg(Sep), "", "z", ""}});
    Grid.SetSelection(Grid.GetWhiteRect());
    const QString Text = Grid.GetSelectedTexts(false);
    TXStringGridCore Copy;
    Copy.SetOptionsEx(TabCommaSpace);
    Copy.PasteAndSelect(Text, true);
    for (int Row = 1; Row <= 2; ++Row)
        EXPECT_EQ(RowText(Copy, Row), RowText(Grid, Row));
}

TEST(GridPasteText, LinesAndFields) {
    // A line break ends a line and does not begin another: "\r\n" alone is one empty line, while a
    // text of no characters has no line.
    EXPECT_EQ(SplitClipboardLines(u""), QList<QStringView>());
    EXPECT_EQ(SplitClipboardLines(u"\r\n"), QList<QStringView>{u""});
    EXPECT_EQ(SplitClipboardLines(u"a\r\n\r\nb"), (QList<QStringView>{u"a", u"", u"b"}));
    // The quote flag flips at every double quote, also inside a field.
    QList<QStringView> Fields;
    const TPasteDelimiters Comma{true, true, false, u','};
    // The comma between the quotes does not split, which leaves two fields. They are views into
    // the line, with the quotes still on, so the line must outlive them.
    EXPECT_EQ(SplitPasteLine(u"a\"b,c\",d", Comma, 10, Fields), 2);
    EXPECT_EQ(Fields[0], u"a\"b,c\"");
    // Fields beyond the limit are counted, not kept.
    EXPECT_EQ(SplitPasteLine(u"1,2,3,4,5", Comma, 2, Fields), 5);
    // The return value is 5 but only two fields are stored, so the caller can tell that three were
    // left out.
    EXPECT_EQ(Fields.size(), 2);
}

TEST_F(GridClipboard, OutsizedPastesAreCut) {
    // 100,000 fields on a line, a field of 10 MB (5,000,000 UTF-16 units),
    // and more lines than a fixed row count holds.
    QStringList Fields(100'000, QStringLiteral("f"));
    Fields[1] = QString(5'000'000, u'x');
    TXStringGridCore Fixed;
    Fixed.SetMaxRowCount(3);
    // repeated applies only to the second literal: one wide line is followed by 20,000 times five
    // short ones. Rows 1 and 2 are all that a count of 3 leaves for them.
    Fixed.PasteAndSelect(Fields.join(u'\t') + QStringLiteral("\n1\n2\n3\n4\n5").repeated(20'000),
                         true);
    EXPECT_EQ(Fixed.RowCount(), 3);
    EXPECT_EQ(Fixed.Cells(2, 1).size(), 5'000'000);
    EXPECT_EQ(Fixed.Cells(4, 1), QStringLiteral("f"));
    EXPECT_TRUE(GridRectEquals(Fixed.Selection(), MakeGridRect(1, 1, 4, 2)));
}
