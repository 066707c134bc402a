/*
 * Checks clipboard access, logical list comparison, column sorting, grid rectangles, pixel scaling
 * and the list separator. Two clipboard tests drive the routines through a fake port whose fields
 * set how busy or willing it is and whose counters show what was done; a third uses the platform's
 * clipboard. The last test changes the process-wide default locale, so its order of calls matters.
 */
#include "GridUnitRoutines.h"
#include "GridClipboard.h"
#include "GridTestSupport.h"
#include "XStringGridCore.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

TEST(GridUnitRoutines, ClipboardRetriesAndGivesUpQuietly) {
    struct Case {
        const char* Name;
        int Busy;
        QString Text;
        int WaitedMs;
    };
    // The wait grows between tries: one busy answer costs 100 ms, two cost 100 + 200 = 300 ms. A
    // clipboard that stays busy also costs 300 ms, after which the text counts as empty.
    const std::vector<Case> Cases = {
        {"free", 0, "N;E", 0},
        {"busy once", 1, "N;E", 100},
        {"busy twice, under 300 ms", 2, "N;E", 300},
        {"busy for ever", -1, "", 300},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TFakeClipboard Clipboard;
        Clipboard.Held = QStringLiteral("N;E");
        Clipboard.Busy = C.Busy;
        EXPECT_EQ(ClipboardGetText(Clipboard), C.Text);
        EXPECT_EQ(Clipboard.WaitedMs, C.WaitedMs);
        // Opens and closes must balance, also when reading is given up.
        EXPECT_EQ(Clipboard.CloseCount, Clipboard.OpenCount);
    }
    TFakeClipboard Locked;
    Locked.Busy = -1;
    Locked.Held = QStringLiteral("x");
    EXPECT_FALSE(ClipboardHasText(Locked));
    bool HasText = true;
    try {
        // Unlike the quiet readers, the plain open throws when the clipboard stays busy.
        ClipboardOpen(Locked, HasText);
        FAIL() << "no error";
    } catch (const EClipboardError& Error) {
        EXPECT_EQ(Error.Message(), QStringLiteral("Cannot open clipboard: Access is denied"));
    }
}

TEST(GridUnitRoutines, ClipboardSetTextBeepsWhenTheTextIsNotPlaced) {
    TFakeClipboard Clipboard;
    EXPECT_TRUE(ClipboardSetText(Clipboard, QStringLiteral("P1\t10")));
    EXPECT_EQ(Clipboard.Held, QStringLiteral("P1\t10"));
    EXPECT_TRUE(ClipboardHasText(Clipboard));
    EXPECT_EQ(Clipboard.Beeps, 0);
    Clipboard.Accepts = false;
    EXPECT_FALSE(ClipboardSetText(Clipboard, QStringLiteral("other")));
    EXPECT_EQ(Clipboard.Beeps, 1);
    Clipboard.Accepts = true;
    Clipboard.Busy = -1;
    EXPECT_FALSE(ClipboardSetText(Clipboard, QStringLiteral("other")));
    EXPECT_EQ(Clipboard.Beeps, 2);
    // Neither of the two refused attempts may have touched the text placed first.
    EXPECT_EQ(Clipboard.Held, QStringLiteral("P1\t10"));
}

TEST(GridUnitRoutines, SystemClipboardRoundTrip) {
    TSystemClipboardPort Clipboard;
    if (!ClipboardSetText(Clipboard, QStringLiteral("Cota 12.5")))
        GTEST_SKIP() << "the platform keeps no clipboard";
    EXPECT_TRUE(ClipboardHasText(Clipboard));
    EXPECT_EQ(ClipboardGetText(Clipboard), QStringLiteral("Cota 12.5"));
}

TEST(GridUnitRoutines, CompareListLogical) {
    struct Case {
        QString A;
        QString B;
        int Sign;
    };
    // Digit runs compare as numbers and letters without regard to case; File2 before file2 and
    // x007 before x7 show how ties are settled. The last pair has 20 and 21 digits, too long for a
    // 64-bit integer.
    const std::vector<Case> Cases = {
        {"file2", "file10", -1},
        {"file10", "file2", 1},
        {"File2", "file2", -1},
        {"a", "B", -1},
        {"abc", "ABD", -1},
        {"x007", "x7", -1},
        {"p9z", "p10a", -1},
        {"", "a", -1},
        {"same", "same", 0},
        {"10", "9", 1},
        {"99999999999999999999", "100000000000000000000", -1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE((C.A + " vs " + C.B).toStdString());
        const QStringList List{C.A, C.B};
        const int Result = CompareListLogical(List, 0, 1);
        EXPECT_EQ((Result > 0) - (Result < 0), C.Sign);
    }
    EXPECT_EQ(CompareListLogical({"a"}, 0, 5), 1) << "an index outside counts as empty";
}

TEST(GridUnitRoutines, ColumnSortKeepsEqualCellsInOrderAndEmptyLast) {
    TXStringGridCore Grid;
    FillRows(Grid, {{"b", "1"}, {"", "2"}, {"a", "3"}, {"b", "4"}, {"", "5"}, {"a", "6"}});
    Grid.SetObjects(1, 1, 11);
    std::vector<int> Rows(6);
    std::iota(Rows.begin(), Rows.end(), 1);
    // std::sort is not stable, so the comparison itself must settle equal cells by row: the two
    // "a" of rows 3 and 6 keep that order.
    std::sort(Rows.begin(), Rows.end(),
              [&](int R1, int R2) { return CompareColumnCells(Grid, 1, R1, R2) < 0; });
    EXPECT_EQ(Rows, (std::vector<int>{3, 6, 1, 4, 2, 5}));

    // Column 1 alone trades its cells, and the attached object travels with them from row 1 to row
    // 3.
    SwapColumnCells(Grid, 1, 1, 3);
    EXPECT_EQ(RowText(Grid, 1), QStringLiteral("a|1||"));
    EXPECT_EQ(RowText(Grid, 3), QStringLiteral("b|3||"));
    EXPECT_EQ(Grid.Objects(1, 3), 11);
    EXPECT_EQ(Grid.Objects(1, 1), NoCellObject);
}

TEST(GridUnitRoutines, RectanglesAndScaling) {
    const TGridRect R = MakeGridRect(1, 2, 3, 4);
    EXPECT_TRUE(GridRectEquals(R, TGridRect{1, 2, 3, 4}));
    EXPECT_FALSE(GridRectEquals(R, TGridRect{1, 2, 3, 5}));
    EXPECT_TRUE(GridRectIsCell(MakeGridRect(2, 5, 2, 5)));
    EXPECT_FALSE(GridRectIsCell(R));
    struct Case {
        int Value;
        int PPI;
        int To;
        int From;
    };
    // 18 at 144 PPI gives 18 × 144 / 96 = 27 one way and 18 × 96 / 144 = 12 the other; 6.25 is
    // rounded to 6. A PPI of 0 gives 0 and -1 instead of a division by zero.
    for (const Case C : {Case{18, 144, 27, 12}, Case{5, 120, 6, 4}, Case{2, 96, 2, 2},
                         Case{7, 0, 0, -1}, Case{-18, 144, -27, -12}}) {
        SCOPED_TRACE(std::to_string(C.Value) + " at " + std::to_string(C.PPI));
        EXPECT_EQ(GridScaleToPPI(C.Value, C.PPI), C.To);
        EXPECT_EQ(GridScaleFromPPI(C.Value, C.PPI), C.From);
    }
}

TEST(GridUnitRoutines, ListSeparatorFollowsTheDecimalSeparator) {
    EXPECT_EQ(ListSeparatorOfLocale(QLocale(QLocale::German)), u';');
    EXPECT_EQ(ListSeparatorOfLocale(QLocale(QLocale::Romanian)), u';');
    EXPECT_EQ(ListSeparatorOfLocale(QLocale(QLocale::English, QLocale::UnitedStates)), u',');
    EXPECT_EQ(ListSeparatorOfLocale(QLocale::c()), u',');
    const QChar Captured = GridListSeparator();
    // The separator taken before this change of the default must survive it.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(GridListSeparator(), Captured) << "captured once";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}
