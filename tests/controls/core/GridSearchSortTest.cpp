/*
 * Checks text search, replacement, duplicate detection and sorting in the grid, first on small
 * hand-filled tables and then on generated ones with thousands of rows. The fixture holds the grid
 * and a log of the positions reported by the found-text hook, while its two helpers write and read
 * the data rows of one column. Several sort tests store a row's old number as its object, which
 * tells equal texts apart after the sort. Cell editors and recorders are locals of a test, but the
 * grid outlives the test body, so it must let go of them before the body ends.
 */
#include "CellEditor.h"
#include "GridTestSupport.h"
#include "XStringGridCore.h"

#include <QCollator>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace {

// A grid of four data columns; the cells written by the view's hooks are
// recorded.
class GridSearchSort : public ::testing::Test {
protected:
    GridSearchSort() {
        Grid.OnEditFoundText = [this](int ACol, int ARow, int SelStart, int SelLength) {
            Edited.push_back({ACol, ARow, SelStart, SelLength});
        };
    }
    // Reading starts below the fixed rows, so index 0 is the first data row and headings stay out
    // of the expected lists. With one fixed row, index i is grid row i + 1.
    QStringList Column(int ACol) const {
        QStringList Texts;
        for (int Row = Grid.FixedRows(); Row < Grid.RowCount(); ++Row)
            Texts.append(Grid.Cells(ACol, Row));
        return Texts;
    }
    // Sizes the grid to exactly these texts, so a short list also drops the rows a longer one left
    // behind. Heading cells are not written. The fixed rows must be set before the call, because
    // both the row count and the first row written depend on them.
    void FillColumn(int ACol, const QStringList& Texts) {
        Grid.SetRowCount(Grid.FixedRows() + static_cast<int>(Texts.size()));
        for (int i = 0; i < Texts.size(); ++i)
            Grid.SetCells(ACol, Grid.FixedRows() + i, Texts[i]);
    }
    TXStringGridCore Grid;
    std::vector<std::vector<int>> Edited;
};

} // namespace

TEST_F(GridSearchSort, FindTextWalksTheCellsAndWraps) {
    FillRows(Grid, {{"alpha", "beta"}, {"gamma", "delta"}});
    TCellEditor Text;
    Grid.Columns().Items(2).SetEditor(&Text);
    bool Inside = false;
    Grid.FocusCell(2, 1);
    // "beta" holds "eta" from index 1 over three characters, which gives the logged entry 2, 1, 1,
    // 3: column, row, zero-based start, length.
    EXPECT_TRUE(Grid.FindText("eta", Inside, false, true, false, true, false, false))
        << "the cursor cell itself";
    EXPECT_TRUE(Inside);
    EXPECT_EQ(Edited, (std::vector<std::vector<int>>{{2, 1, 1, 3}}));

    // The fourth argument is false here, so case is ignored and "ELT" matches "delta" at index 1.
    // The match also moves the cursor down to row 2.
    EXPECT_TRUE(Grid.FindText("ELT", Inside, false, false, true, true, false, false));
    EXPECT_EQ(Grid.Col(), 2);
    EXPECT_EQ(Grid.Row(), 2);
    EXPECT_EQ(Edited.back(), (std::vector<int>{2, 2, 1, 3})) << "the found characters";

    // The only match lies before the start: found, but only after the wrap.
    Grid.FocusCell(4, 2);
    // The result and Inside answer different questions. False with Inside true means the text
    // exists, but only before the start, and the cursor stays at row 2. The next call, with its
    // fifth and seventh arguments changed, accepts that match and moves to row 1. For "omega" both
    // are false, as no cell holds it.
    EXPECT_FALSE(Grid.FindText("alpha", Inside, false, true, true, true, false, false));
    EXPECT_TRUE(Inside);
    EXPECT_EQ(Grid.Row(), 2);
    EXPECT_TRUE(Grid.FindText("alpha", Inside, false, true, false, true, true, false));
    EXPECT_EQ(Grid.Row(), 1);
    EXPECT_FALSE(Grid.FindText("omega", Inside, false, true, true, true, false, false));
    EXPECT_FALSE(Inside);
    Grid.Columns().Items(2).SetEditor(nullptr);
}

TEST_F(GridSearchSort, FindTextOptions) {
    FillRows(Grid, {{"Șosea"}, {"a"}, {"x"}});
    bool Inside = false;
    // Ignoring case is not enough to match the accented first letter; only the third argument
    // folds it to a plain S. Folding leaves case alone, so the case-sensitive search for "sosea"
    // still fails against the folded "Sosea".
    EXPECT_FALSE(Grid.FindText("SOSEA", Inside, false, false, false, false, true, false));
    EXPECT_TRUE(Grid.FindText("SOSEA", Inside, true, false, false, false, true, false))
        << "folded to ASCII";
    EXPECT_FALSE(Grid.FindText("sosea", Inside, true, true, false, false, true, false));
    // In the selection the search starts at its first cell and stays inside.
    Grid.SetSelection(MakeGridRect(1, 2, 2, 3));
    // The selection spans columns 1 to 2 and rows 2 to 3. The accented letter stands in row 1 and
    // is out of reach, while "x" in row 3 is found.
    EXPECT_FALSE(Grid.FindText("Ș", Inside, false, true, false, false, false, true));
    EXPECT_TRUE(Grid.FindText("x", Inside, false, true, false, false, false, true));
}

TEST_F(GridSearchSort, MatchOnlyInTheFormattedTextOpensNoEditor) {
    TCellEditor Real;
    Real.CellFormat().CellType = ctReal;
    // Three decimals make the stored "1.5" appear as "1.500". "500" therefore exists only in the
    // displayed text and has no position in the stored one that an editor could select. The cell
    // is still found and gets the cursor, but the hook stays silent.
    Real.CellFormat().SetCellFormatReal(3, 0, 0);
    Grid.Columns().Items(2).SetEditor(&Real);
    FillRows(Grid, {{"a", "1.5"}});
    bool Inside = false;
    Grid.FocusCell(1, 1);
    EXPECT_TRUE(Grid.FindText("500", Inside, false, true, false, true, false, false));
    EXPECT_EQ(Grid.Col(), 2);
    EXPECT_TRUE(Edited.empty());

    int Count = 0;
    TGridCoordArray Cells;
    EXPECT_TRUE(Grid.FindTextInAllCeels("5", false, true, false, false, Count, Cells));
    EXPECT_EQ(Cells, (TGridCoordArray{QPoint(2, 1)}));
    EXPECT_EQ(Count, 1);
    Grid.Columns().Items(2).SetEditor(nullptr);
}

TEST_F(GridSearchSort, FindTextInAllCellsCounts) {
    FillRows(Grid, {{"abab", "ab", "x"}, {"", "AB"}});
    int Count = 0;
    // The stale point shows what happens to the caller's list: a failed search leaves it in place,
    // a successful one replaces the contents instead of appending. A cell is listed once however
    // many matches it has, so "abab" adds 2 to Count but a single point.
    TGridCoordArray Cells{QPoint(9, 9)};
    EXPECT_FALSE(Grid.FindTextInAllCeels("zz", false, true, false, false, Count, Cells));
    EXPECT_EQ(Cells.size(), 1U) << "left as it was";
    EXPECT_TRUE(Grid.FindTextInAllCeels("ab", false, false, false, false, Count, Cells));
    EXPECT_EQ(Count, 4) << "two in the first cell, one in each equal cell";
    EXPECT_EQ(Cells, (TGridCoordArray{QPoint(1, 1), QPoint(2, 1), QPoint(2, 2)}));
}

TEST_F(GridSearchSort, ReplaceInACell) {
    TRecordingRecorder Recorder;
    FillRows(Grid, {{"aXbXc", "X"}});
    Grid.Columns().Items(2).SetLockedForChanges(true);
    Grid.SetSGUndoRedo(&Recorder);
    std::vector<TGridCoordArray> Ends;
    Grid.OnEndReplaceText = [&](const TGridCoordArray& Cells) { Ends.push_back(Cells); };
    int Count = -1;
    // With both flags false, "x" matches "X" and only the first occurrence is replaced. Count then
    // reports what is still left to replace: 1 after this call, 0 after the next one. A further
    // call finds nothing and returns false.
    EXPECT_TRUE(Grid.ReplaceTextInCell(1, 1, "x", "-", false, false, Count));
    EXPECT_EQ(Grid.Cells(1, 1), QStringLiteral("a-bXc"));
    EXPECT_EQ(Count, 1) << "an occurrence remains";
    EXPECT_EQ(Recorder.Calls, (std::vector<std::string>{"CellChanged(1,1,aXbXc,a-bXc)"}));
    EXPECT_EQ(Ends, (std::vector<TGridCoordArray>{{QPoint(1, 1)}}));
    EXPECT_TRUE(Grid.ReplaceTextInCell(1, 1, "X", "", true, false, Count));
    EXPECT_EQ(Count, 0);
    EXPECT_FALSE(Grid.ReplaceTextInCell(1, 1, "X", "", true, false, Count));
    // The preset 7 proves that a refused replacement in a locked column does not write to Count at
    // all.
    Count = 7;
    EXPECT_FALSE(Grid.ReplaceTextInCell(2, 1, "X", "y", true, true, Count)) << "locked";
    EXPECT_EQ(Count, 7);
    Grid.SetSGUndoRedo(nullptr);
}

TEST_F(GridSearchSort, ReplaceWhatTheUserSees) {
    TCellEditor Real;
    Real.CellFormat().CellType = ctReal;
    Real.CellFormat().SetCellFormatReal(3, 0, 0);
    Grid.Columns().Items(1).SetEditor(&Real);
    FillRows(Grid, {{"2.5"}});
    int Count = 0;
    // The search runs over the displayed "2.500", and the whole edited display text is stored, so
    // "2.5" becomes "2.511" and not just a changed part of the raw value. Count is 1 for the one
    // replacement made, since no "00" remains.
    EXPECT_TRUE(Grid.ReplaceTextInCell(1, 1, "00", "11", true, true, Count));
    EXPECT_EQ(Grid.Cells(1, 1), QStringLiteral("2.511"));
    EXPECT_EQ(Count, 1);
    Grid.Columns().Items(1).SetEditor(nullptr);
}

TEST_F(GridSearchSort, ReplaceInAllCells) {
    TRecordingRecorder Recorder;
    FillRows(Grid, {{"ab", "b"}, {"c", "bb"}});
    Grid.SetSGUndoRedo(&Recorder);
    std::vector<TGridCoordArray> Ends;
    Grid.OnEndReplaceText = [&](const TGridCoordArray& Cells) { Ends.push_back(Cells); };
    int Count = -1;
    // An empty search text counts as success with nothing to do: Count is set to 0, the cells stay
    // as they are and the recorder is not called, so no empty undo step arises.
    EXPECT_TRUE(Grid.ReplaceTextInAllCells("", "z", true, false, Count));
    EXPECT_EQ(Count, 0);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("ab|b||"));
    EXPECT_TRUE(Recorder.Calls.empty());

    // "ab" and "b" give one replacement each and "bb" gives two, hence 4. The end event comes once
    // for the whole run and names the three changed cells, with the cursor left on the last of
    // them.
    EXPECT_TRUE(Grid.ReplaceTextInAllCells("B", "Z", false, false, Count));
    EXPECT_EQ(Count, 4);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("aZ|Z||"));
    EXPECT_EQ(RowText(Grid, 2), QStringLiteral("c|ZZ||"));
    EXPECT_EQ(Ends, (std::vector<TGridCoordArray>{{QPoint(1, 1), QPoint(2, 1), QPoint(2, 2)}}));
    EXPECT_EQ(Grid.Col(), 2);
    EXPECT_EQ(Grid.Row(), 2);
    EXPECT_EQ(Recorder.Calls.front(), "BeginRecord(T)");
    EXPECT_EQ(Recorder.Calls.back(), "EndRecord(T)");
    EXPECT_TRUE(Grid.ReplacedTextCells.empty());

    // In the selection only.
    Grid.SetSelection(MakeGridRect(1, 1, 1, 2));
    // The selection covers column 1 only, so the "Z" in column 2 of the same row survives.
    EXPECT_TRUE(Grid.ReplaceTextInAllCells("Z", "y", true, true, Count));
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("ay|Z||"));
    Grid.SetSGUndoRedo(nullptr);
}

TEST_F(GridSearchSort, FindRowsAndSameValues) {
    FillRows(Grid, {{"a"}, {"b"}, {"a"}});
    Grid.SetObjects(2, 2, 7);
    EXPECT_EQ(Grid.FindRowPosFromCol(QStringLiteral("a"), 1), 1);
    // The optional last two arguments bound the rows, both ends included: 2 to 3 skips the match
    // in row 1, and the reversed range 3 to 2 holds no rows and yields -1.
    EXPECT_EQ(Grid.FindRowPosFromCol(QStringLiteral("a"), 1, 2, 3), 3);
    EXPECT_EQ(Grid.FindRowPosFromCol(QStringLiteral("a"), 1, 3, 2), -1);
    EXPECT_EQ(Grid.FindRowPosFromCol(QStringLiteral("a"), 0), -1) << "not a data column";
    EXPECT_EQ(Grid.FindRowPosFromCol(7, 2), 2);
    EXPECT_EQ(Grid.FindRowPosFromCol(0, 2), -1) << "cells without an object never match";
    // The first argument makes the comparison ignore case, yet "b" in row 2 still breaks the run.
    // Every row in the range has to match, as in the two-row table below, where "a" and "A" pass
    // only with that flag set.
    EXPECT_FALSE(Grid.SameValueOnCol(true, false, 1, 1, 3, QStringLiteral("A")));
    FillRows(Grid, {{"a"}, {"A"}});
    EXPECT_TRUE(Grid.SameValueOnCol(true, false, 1, 1, 2, QStringLiteral("a")));
    EXPECT_FALSE(Grid.SameValueOnCol(false, false, 1, 1, 2, QStringLiteral("a")));
}

TEST_F(GridSearchSort, DuplicatePairs) {
    FillColumn(1, {"B", "A", "A", "a", "", ""});
    // The heading equals the first data text on purpose: a range starting at row 0 includes the
    // heading row, which yields the pair 0 and 1.
    Grid.SetCells(1, 0, QStringLiteral("B"));
    std::vector<int> From;
    std::vector<int> To;
    int Progress = 0;
    const auto Count = [&](const TXStringGridCore&) { ++Progress; };
    // Rows 0..3 hold B, B, A, A: numbered from the first row given.
    EXPECT_TRUE(Grid.CheckMultipleValuesOnCol(Count, false, false, 1, 0, 4, {}, From, To));
    EXPECT_EQ(From, (std::vector<int>{0, 2}));
    EXPECT_EQ(To, (std::vector<int>{1, 3}));
    EXPECT_EQ(Progress, 4);
    // Rows 2, 3 and 4 hold A, A and a. Upper-cased they are all equal, so each combination is
    // listed: 2-3, 2-4 and 3-4.
    EXPECT_TRUE(Grid.CheckMultipleValuesOnCol({}, true, false, 1, 2, 6, {}, From, To));
    EXPECT_EQ(From, (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(To, (std::vector<int>{3, 4, 4})) << "upper-cased, empty cells left out";
    // A text in the exclusion list forms no pairs. The call also empties the vectors, so results
    // of the previous call do not linger.
    EXPECT_FALSE(Grid.CheckMultipleValuesOnCol({}, true, false, 1, 2, 6, {"A"}, From, To));
    EXPECT_TRUE(From.empty());
    int RowFrom = 0;
    int RowTo = 0;
    // This overload returns just the first pair. When there is none, as with the two empty cells
    // in rows 5 and 6, the row is set to -1. A range past the last row is refused.
    EXPECT_TRUE(Grid.CheckMultipleValuesOnCol({}, true, false, 1, 2, 6, {}, RowFrom, RowTo));
    EXPECT_EQ(RowFrom, 2);
    EXPECT_EQ(RowTo, 3);
    EXPECT_FALSE(Grid.CheckMultipleValuesOnCol({}, true, false, 1, 5, 6, {}, RowFrom, RowTo));
    EXPECT_EQ(RowFrom, -1);
    EXPECT_FALSE(Grid.CheckMultipleValuesOnCol({}, true, false, 1, 2, 99, {}, From, To));
}

TEST_F(GridSearchSort, DuplicatesOfManyEqualNamesStayBounded) {
    FillColumn(1, QStringList(20'000, QStringLiteral("P1")));
    std::vector<int> From;
    std::vector<int> To;
    EXPECT_TRUE(Grid.CheckMultipleValuesOnCol({}, false, false, 1, 1, 20'000, {}, From, To));
    // 20,000 equal names form 199,990,000 pairs, so the list must be cut off. Row r pairs with the
    // 20,000 - r rows after it, which makes 998,725 pairs for rows 1 to 50. The remaining 1,275 of
    // a million belong to row 51 and end at row 51 + 1,275 = 1326.
    ASSERT_EQ(From.size(), static_cast<std::size_t>(MaxDuplicatePairs));
    EXPECT_EQ(From.back(), 51) << "the pairs come in the order of comparing all pairs";
    EXPECT_EQ(To.back(), 1326);
    int RowFrom = 0;
    int RowTo = 0;
    EXPECT_TRUE(Grid.CheckMultipleValuesOnCol({}, false, false, 1, 1, 20'000, {}, RowFrom, RowTo));
    EXPECT_EQ(RowFrom, 1);
    EXPECT_EQ(RowTo, 2);
}

TEST_F(GridSearchSort, SortKinds) {
    struct Case {
        const char* Name;
        TColSortType Kind;
        QStringList Texts;
        QStringList Sorted;
    };
    // A high surrogate without its partner is not valid UTF-16. It must still sort as a text that
    // is present, ahead of the empty cells.
    const QString High = QString(QChar(0xDBFF));
    // Text kinds put empty cells last, but the number kind does not: there "" and "x" both land
    // between -2 and 2.5. Parts with numbers compare by value, so "2/9" precedes "2/10", and
    // hexadecimal "0x10" is 16, below "ff" with 255.
    const std::vector<Case> Cases = {
        {"numbered parts",
         cstTextAndNumberWithPer,
         {"2/10", "2/9", "10/1"},
         {"2/9", "2/10", "10/1"}},
        {"numbered parts with separators",
         cstTextAndNumberWithPer,
         {"nr 3-1", "", "3;0", "1"},
         {"1", "3;0", "nr 3-1", ""}},
        {"prefix and number",
         cstTextAndNumber,
         {"P10", "", "7", "P2", "A", "12"},
         {"A", "P2", "P10", "7", "12", ""}},
        {"text", cstText, {"b", "", "B", "a"}, {"a", "b", "B", ""}},
        {"ill-formed text before empty cells", cstText, {"", High, "z"}, {"z", High, ""}},
        {"without leading digits", cstTextExludeFirstNr, {"12b", "3a", "c"}, {"3a", "12b", "c"}},
        {"files", cstFiles, {"f10.txt", "F2.txt", "f1.txt"}, {"f1.txt", "F2.txt", "f10.txt"}},
        {"numbers", cstNumber, {"10", "x", "", "-2", "2.5"}, {"-2", "", "x", "2.5", "10"}},
        {"hexadecimal", cstHexaNumber, {"ff", "-1", "0x10", "zz"}, {"-1", "zz", "0x10", "ff"}},
        {"equal numbers keep their order", cstNumber, {"1", "1.0", "01"}, {"1", "1.0", "01"}},
        {"none", cstNone, {"b", "a"}, {"b", "a"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TXStringGridCore Sorted;
        Grid.SetRowCount(2);
        FillColumn(1, C.Texts);
        for (int Row = 1; Row < Grid.RowCount(); ++Row)
            Grid.SetObjects(1, Row, Row);
        // A second column of -1 means that no dependent column takes part.
        Grid.SortTable(1, -1, C.Kind, cstNone, true, true);
        EXPECT_EQ(Column(1), C.Sorted);
        // Objects travel with their texts.
        for (int Row = 1; Row < Grid.RowCount(); ++Row)
            EXPECT_EQ(Grid.Cells(1, Row), C.Texts[Grid.Objects(1, Row) - 1]);
    }
}

TEST_F(GridSearchSort, SortDates) {
    TCellEditor Date;
    Date.CellFormat().CellType = ctDate;
    Grid.Columns().Items(1).SetEditor(&Date);
    FillColumn(1, {"02.01.2024", "31.12.2023", "45000", "1.1.2024"});
    // Dates compare by value, not by characters: as plain text "02.01.2024" would come before
    // "31.12.2023".
    Grid.SortTable(1, -1, cstDate, cstNone, true, false);
    EXPECT_EQ(Column(1), (QStringList{"45000", "31.12.2023", "1.1.2024", "02.01.2024"}))
        << "a text that is no date counts as a number";
    Grid.Columns().Items(1).SetEditor(nullptr);
}

TEST_F(GridSearchSort, SortByADependentColumn) {
    FillRows(Grid, {{"b", "2"}, {"a", "9"}, {"b", "1"}, {"", "5"}, {"", "3"}, {"a", ""}});
    // Column 2 decides only between rows whose main texts are equal. The two "b" rows change from
    // 2, 1 to 1, 2, and the rows with an empty main text are ordered among themselves as well,
    // from 5, 3 to 3, 5.
    Grid.SortTable(1, 2, cstText, cstTextAndNumber, true, false);
    EXPECT_EQ(Column(1), (QStringList{"a", "a", "b", "b", "", ""}));
    EXPECT_EQ(Column(2), (QStringList{"9", "", "1", "2", "3", "5"}));
    // The last column is never a dependent one; numeric kinds ignore it.
    Grid.SortTable(1, 4, cstText, cstText, true, false);
    Grid.SortTable(2, 1, cstNumber, cstText, true, false);
    EXPECT_EQ(Column(2), (QStringList{"", "1", "2", "3", "5", "9"}));
}

TEST_F(GridSearchSort, SortsKeepEqualRowsInOrderAndEmptyCellsLastBothWays) {
    struct Case {
        const char* Name;
        TColSortType Kind;
        QStringList Texts;
        std::vector<int> Ascending; // the rows (from 1) in their new order
        std::vector<int> Descending;
    };
    // Descending is not the ascending order read backwards. For b, "", a, b, "", a the rows come
    // out as 3 6 1 4 2 5 and 1 4 3 6 2 5: equal texts keep their order, and the empty rows 2 and 5
    // stay last. Reversing a finished ascending sort would break both rules.
    const std::vector<Case> Cases = {
        {"text", cstText, {"b", "", "a", "b", "", "a"}, {3, 6, 1, 4, 2, 5}, {1, 4, 3, 6, 2, 5}},
        {"files", cstFiles, {"f2", "", "f10", "f2"}, {1, 4, 3, 2}, {3, 1, 4, 2}},
        {"files with other digits",
         cstFiles,
         {"f\u0662", "", "a", "f\u0662"},
         {3, 1, 4, 2},
         {1, 4, 3, 2}},
        {"prefix and number",
         cstTextAndNumber,
         {"P2", "", "7", "P2", "A"},
         {5, 1, 4, 3, 2},
         {3, 1, 4, 5, 2}},
        {"numbered parts",
         cstTextAndNumberWithPer,
         {"2/1", "", "1/1", "2/1"},
         {3, 1, 4, 2},
         {1, 4, 3, 2}},
        {"numbers", cstNumber, {"1", "3", "1.0", "2"}, {1, 3, 4, 2}, {2, 4, 1, 3}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        for (const bool Ascending : {true, false}) {
            // Both directions start from the same unsorted rows with fresh row numbers; otherwise
            // the second would sort the first one's result.
            FillColumn(1, C.Texts);
            for (int Row = 1; Row < Grid.RowCount(); ++Row)
                Grid.SetObjects(1, Row, Row);
            Grid.SortTable(1, -1, C.Kind, cstNone, Ascending, true);
            std::vector<int> Rows;
            for (int Row = 1; Row < Grid.RowCount(); ++Row)
                Rows.push_back(Grid.Objects(1, Row));
            EXPECT_EQ(Rows, Ascending ? C.Ascending : C.Descending) << Ascending;
        }
    }
    // A dependent column orders equal main keys the same way; its empty cells
    // come last too.
    FillRows(Grid, {{"b", "1"}, {"a", ""}, {"", "5"}, {"b", "2"}, {"a", "9"}, {"", "3"}});
    Grid.SortTable(1, 2, cstText, cstText, false, false);
    EXPECT_EQ(Column(1), (QStringList{"b", "b", "a", "a", "", ""}));
    EXPECT_EQ(Column(2), (QStringList{"2", "1", "9", "", "5", "3"}));
    // Equal objects keep their order descending too.
    FillRows(Grid, {{"a"}, {"b"}, {"c"}, {"d"}});
    for (int Row = 1; Row <= 4; ++Row)
        Grid.SetObjects(1, Row, Row == 4 ? 9 : 5);
    // Object 9 brings "d" to the top, while the three rows sharing 5 stay as a, b, c.
    Grid.SortTableByObjectInt(1, false, true);
    EXPECT_EQ(Column(1), (QStringList{"d", "a", "b", "c"}));
}

TEST_F(GridSearchSort, SortDescendingBelowTwoFixedRows) {
    TRecordingRecorder Recorder;
    // Two fixed rows put the data in rows 2 to 5, so a sort that assumed a single heading row
    // would pull "units" in among the data.
    Grid.SetFixedRows(2);
    Grid.SetNumberingForCol(0);
    Grid.SetCells(1, 0, QStringLiteral("head"));
    Grid.SetCells(1, 1, QStringLiteral("units"));
    FillColumn(1, {"b", "c", "a", ""});
    Grid.SetCells(0, 0, QStringLiteral("no."));
    Grid.SetRowHeights(3, 40);
    Grid.SetSGUndoRedo(&Recorder);
    // The cursor sits on "c", which the descending sort moves from row 3 to row 2.
    Grid.FocusCell(1, 3);
    int Updates = 0;
    Grid.OnEndUpdate = [&] { ++Updates; };
    Grid.Modified = false;
    Grid.SortTable(1, -1, cstText, cstNone, false, false);
    EXPECT_EQ(Column(1), (QStringList{"c", "b", "a", ""}));
    EXPECT_EQ(Grid.Cells(1, 0), QStringLiteral("head"));
    EXPECT_EQ(Grid.Cells(1, 1), QStringLiteral("units"));
    EXPECT_EQ(Grid.Cells(0, 2), QStringLiteral("1")) << "the numbering stays";
    EXPECT_EQ(Grid.Cells(0, 5), QStringLiteral("4"));
    EXPECT_EQ(Grid.Cells(0, 0), QStringLiteral("no."));
    EXPECT_EQ(Grid.RowHeights(3), 40) << "heights stay at their places";
    EXPECT_EQ(Grid.RowHeights(4), Grid.DefaultRowHeight());
    EXPECT_EQ(Grid.Row(), 2) << "the cursor follows its row";
    EXPECT_EQ(Updates, 1);
    EXPECT_TRUE(Grid.Modified);
    EXPECT_EQ(Recorder.Calls, (std::vector<std::string>{"SelectionChangedSaveOld([1 2 4 5])",
                                                        "SelectionChangedSaveNew"}));
    // With the last argument true the cursor goes to the first data row, 2 here, instead of
    // following "c" down to row 4.
    Grid.SortTable(1, -1, cstText, cstNone, true, true);
    EXPECT_EQ(Grid.Row(), 2);
    Grid.SetSGUndoRedo(nullptr);
}

TEST_F(GridSearchSort, SortByObjectKeepsRowsWithoutOne) {
    FillColumn(1, {"x", "c", "y", "a", "b"});
    Grid.SetObjects(1, 2, 30);
    Grid.SetObjects(1, 4, 10);
    Grid.SetObjects(1, 5, 20);
    Grid.FocusCell(1, 3);
    // Objects 10, 20 and 30 order a, b and c. "x" and "y" have none and stay behind them in their
    // old order, in both directions. The cursor follows "y" to row 5.
    Grid.SortTableByObjectInt(1, true, false);
    EXPECT_EQ(Column(1), (QStringList{"a", "b", "c", "x", "y"}));
    EXPECT_EQ(Grid.Row(), 5);
    Grid.SortTableByObjectInt(1, false, true);
    EXPECT_EQ(Column(1), (QStringList{"c", "b", "a", "x", "y"}));
    EXPECT_EQ(Grid.Row(), 1);
}

TEST_F(GridSearchSort, SortColumnKeepsEqualTextsInOrder) {
    FillRows(Grid, {{"b", "1"}, {"a", "2"}, {"b", "3"}, {"", "4"}, {"a", "5"}, {"b", "6"}});
    for (int Row = 1; Row <= 6; ++Row)
        Grid.SetObjects(1, Row, Row);
    // Without callbacks the built-in compare and swap are used. They move text and object of this
    // one column, so column 2 no longer belongs to the same rows afterwards.
    Grid.SortColumn(1, {}, {});
    EXPECT_EQ(Column(1), (QStringList{"a", "a", "b", "b", "b", ""}));
    std::vector<int> Objects;
    for (int Row = 1; Row <= 6; ++Row)
        Objects.push_back(Grid.Objects(1, Row));
    EXPECT_EQ(Objects, (std::vector<int>{2, 5, 1, 3, 6, 4}));
    EXPECT_EQ(Column(2), (QStringList{"1", "2", "3", "4", "5", "6"})) << "one column only";
    // A swap of whole rows with a compare of its own.
    Grid.SortColumn(
        2,
        [](const TXStringGridCore& G, int, int A, int B) {
            return G.Cells(2, B).toInt() - G.Cells(2, A).toInt();
        },
        [](TXStringGridCore& G, int, int A, int B) { G.SwapRows(A, B, false); });
    EXPECT_EQ(Column(2), (QStringList{"6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(Column(1), (QStringList{"", "b", "b", "b", "a", "a"}));
}

TEST_F(GridSearchSort, FileOrderIsTheNaturalOrderOfFileNames) {
    // Names from a small alphabet, so that runs of digits, leading zeros,
    // case and other characters meet in every combination.
    const QString Alphabet = QStringLiteral("aAb0012 ._~\u00E9\u0661");
    for (const bool WithArabicDigit : {false, true}) {
        SCOPED_TRACE(WithArabicDigit ? "non-ASCII digits" : "ASCII digits");
        QStringList Names;
        // A fixed seed yields the same names in each run, so a failure can be repeated.
        std::uint32_t State = 12345;
        for (int i = 0; i < 3000; ++i) {
            QString Name;
            for (int Length = static_cast<int>(State % 7) + 1; Length > 0; --Length) {
                State = State * 1103515245U + 12345U;
                // The low bits of such a generator repeat quickly, so the character is picked from
                // the high half. The last character of the alphabet is the non-ASCII digit, and
                // taking one off the size keeps it out of the first round.
                Name += Alphabet[(State >> 16) % (Alphabet.size() - (WithArabicDigit ? 0 : 1))];
            }
            Names.append(Name);
        }
        FillColumn(1, Names);
        Grid.SortTable(1, -1, cstFiles, cstNone, true, false);
        // The reference has to be stable too: different names may compare as equal, and their
        // input order then decides the expected place.
        std::stable_sort(Names.begin(), Names.end(), [](const QString& A, const QString& B) {
            return CompareTextLogical(A, B) < 0;
        });
        EXPECT_EQ(Column(1), Names);
    }
}

TEST_F(GridSearchSort, LargeTablesSortAsOneStableSortDoes) {
    // Enough rows for keys built and rows sorted in several chunks; texts
    // share a long start, differ in case and accents, and some are empty.
    const QString Alphabet = QString::fromUtf16(u"aAb\u00E4 0");
    std::uint32_t State = 777;
    const auto RandomText = [&](int MaxLength) {
        QString Text;
        for (int Length = static_cast<int>(State % MaxLength); Length > 0; --Length) {
            State = State * 1103515245U + 12345U;
            Text += Alphabet[(State >> 16) % Alphabet.size()];
        }
        // This extra step matters for empty texts: the loop does not run for them, and the next
        // length would be taken from the same State again.
        State = State * 1103515245U + 12345U;
        return Text;
    };
    QCollator Collator;
    Collator.setCaseSensitivity(Qt::CaseSensitive);
    struct Row {
        QString Main, Second;
        QCollatorSortKey MainKey, SecondKey;
    };
    std::vector<Row> Rows;
    for (int i = 0; i < 66'000; ++i) {
        const QString Text = RandomText(5);
        const QString Main = Text.isEmpty() ? Text : QStringLiteral("Station 0") + Text;
        const QString Second = RandomText(3);
        // The sort keys are computed once per row, because collating the strings anew in each of
        // the many comparisons would be far slower.
        Rows.push_back({Main, Second, Collator.sortKey(Main), Collator.sortKey(Second)});
    }
    QStringList Texts[2];
    for (const Row& R : Rows) {
        Texts[0].append(R.Main);
        Texts[1].append(R.Second);
    }
    FillColumn(1, Texts[0]);
    FillColumn(2, Texts[1]);
    // Empty texts last, others by their keys; the main column first.
    const auto Order = [](const QString& A, const QString& B, const QCollatorSortKey& KeyA,
                          const QCollatorSortKey& KeyB) {
        if (A.isEmpty() || B.isEmpty())
            return A.isEmpty() ? (B.isEmpty() ? 0 : 1) : -1;
        return KeyA.compare(KeyB);
    };
    // The second column is consulted only when the main texts tie. Rows equal in both are left to
    // the stable sort.
    std::stable_sort(Rows.begin(), Rows.end(), [&](const Row& A, const Row& B) {
        const int ByMain = Order(A.Main, B.Main, A.MainKey, B.MainKey);
        return ByMain != 0 ? ByMain < 0 : Order(A.Second, B.Second, A.SecondKey, B.SecondKey) < 0;
    });
    Grid.SortTable(1, 2, cstText, cstText, true, true);
    // Mismatches are counted and checked once, so a wrong order gives one failure and not tens of
    // thousands.
    int Misplaced = 0;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const int At = Grid.FixedRows() + static_cast<int>(i);
        if (Grid.Cells(1, At) != Rows[i].Main || Grid.Cells(2, At) != Rows[i].Second)
            ++Misplaced;
    }
    EXPECT_EQ(Misplaced, 0);
}
