/*
 * Checks the conversion between a grid of profile bands and the text in which the configuration
 * keeps them. The fixture's store and load go through GridToBandList and BandListToGrid against
 * one made-up band table, so that a text can be written, read back and compared. A grid row holds
 * its band as a list position counted from 1, with 0 for none, whereas a record holds the index in
 * the band table, with -1 for none. Cross sections offer a shorter list than longitudinal
 * profiles, so the same position can mean another band there.
 */
#include <DrawProfBands.h>
#include <FisRtb.h>
#include <UnitSystems.h>
#include <core/CfgBandGrid.h>

#include <QStringPrintTo.h>

#include <gtest/gtest.h>

namespace {

// Twelve predefined bands and two added ones, "Bn" / "Rn" in the languages.
TRtbTable BandGridRtb() {
    TRtbTable rtb;
    for (int i = 0; i < 14; ++i) {
        rtb.Lmb1 << QStringLiteral("B%1").arg(i);
        rtb.Lmb2 << QStringLiteral("R%1").arg(i);
        // Band 13 alone gets another line kind, so a test can tell that the kind came from the
        // table and is no default.
        rtb.Tlin << (i == 13 ? int(lmMedEnds) : 0);
    }
    return rtb;
}

TBandGridRow BandRow(int object, QString height = QString()) {
    TBandGridRow row;
    row.Object = object;
    row.Cells[BandColHeight] = std::move(height);
    return row;
}

class CfgBandGridTest : public ::testing::Test {
protected:
    // Besides returning the texts it keeps the function's answer in ok, which is false when a band
    // was chosen twice; tests read it right after the call.
    TBandListTexts store(const TBandGridRows& grid, bool isPL, int unitSystem = 0) {
        TBandListTexts texts;
        ok = GridToBandList(grid, isPL, rtb, unitSystem, texts);
        return texts;
    }
    // Language 0 takes the "B" captions, 1 the "R" captions, and 2 both, as "B13 / R13".
    TBandGridRows load(const QString& text, bool isPL, int language = 0) {
        TBandGridRows grid;
        BandListToGrid(text, language, isPL, rtb, grid);
        return grid;
    }

    TRtbTable rtb = BandGridRtb();
    bool ok = false;
};

TEST_F(CfgBandGridTest, RecordsAreWrittenWithTheColumnsDecimalsAndLimits) {
    struct Case {
        TBandGridRow row;
        int unitSystem;
        const char* record;
    };
    // Shows three treatments in one row: 12.50 loses its last zero, 1.234 is rounded to 1.23, and
    // "x" is no number and gives way to the initial 1.5.
    TBandGridRow filled = BandRow(4, QStringLiteral("12.50"));
    filled.Cells[BandColCapWidth] = QStringLiteral("1.234");
    filled.Cells[BandColDataText] = QStringLiteral("x");
    // In the imperial cases the initial sizes are divided by 25.4, so 10 becomes 0.3937 and 2.5
    // becomes 0.0984, with four decimals. The two 0.85 widths are not converted.
    const Case cases[] = {
        {BandRow(4), 0, "10.0,2.5,0.85,1.5,0.85,3;"},                       // initial values
        {BandRow(4, QStringLiteral("60")), 0, "10.0,2.5,0.85,1.5,0.85,3;"}, // beyond 50
        {filled, 0, "12.5,2.5,1.23,1.5,0.85,3;"},
        {BandRow(0, QStringLiteral("8")), 0, "8.0,2.5,0.85,1.5,0.85,-1;"},
        {BandRow(4), UnitSystemImperial, "0.3937,0.0984,0.85,0.0591,0.85,3;"},
        {BandRow(4, QStringLiteral("10")), UnitSystemImperial, "0.3937,0.0984,0.85,0.0591,0.85,3;"},
    };
    for (const Case& c : cases) {
        const TBandListTexts texts = store({c.row}, true, c.unitSystem);
        EXPECT_EQ(texts.List1, QString::fromLatin1(c.record));
        EXPECT_TRUE(ok);
    }
    // Cross sections store the cross-section list index by its band-table row.
    EXPECT_EQ(store({BandRow(10)}, false).List1, QStringLiteral("10.0,2.5,0.85,1.5,0.85,13;"));
}

TEST_F(CfgBandGridTest, EachRecordFillsItsRowOrLeavesItEmpty) {
    const TBandGridRows empty = load(QString(), true);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty[0], TBandGridRow());

    // A line break ends a record just as a semicolon does. The semicolon after the break therefore
    // closes an empty record, which gives row 5, while the one at the very end adds no row.
    const TBandGridRows grid = load(QStringLiteral("8,2,1,2,1,3;"
                                                   "8,2,1,2,1;"
                                                   "8,2,1,2,1,x;"
                                                   "8,2,1,2,1,-7,extra;"
                                                   "8,2,1,2,1,99\n"
                                                   ";"
                                                   "8,2,1,2,1,13;"),
                                    true, 1);
    ASSERT_EQ(grid.size(), 7);
    EXPECT_EQ(grid[0].Cells[BandColName], QStringLiteral("R3"));
    EXPECT_EQ(grid[0].Object, 4);
    EXPECT_EQ(grid[0].Cells[BandColCapWidth], QStringLiteral("1"));
    EXPECT_EQ(grid[1], TBandGridRow()); // five fields
    for (int i : {2, 3, 4}) {           // no integer, below -1, no such band
        EXPECT_EQ(grid[i].Object, 0) << i;
        EXPECT_TRUE(grid[i].Cells[BandColName].isEmpty()) << i;
        EXPECT_EQ(grid[i].Cells[BandColHeight], QStringLiteral("8")) << i;
    }
    EXPECT_EQ(grid[5], TBandGridRow());
    EXPECT_EQ(grid[6].Object, 14);

    // Cross sections have no place for bands 8 ... 11; added bands move up.
    const TBandGridRows pt = load(QStringLiteral("8,2,1,2,1,9;8,2,1,2,1,13;"), false, 2);
    // Band 13 moves up by the four bands left out: 13 - 4 + 1 gives position 10.
    EXPECT_EQ(pt[0].Object, 0);
    EXPECT_EQ(pt[1].Object, 10);
    EXPECT_EQ(pt[1].Cells[BandColName], QStringLiteral("B13 / R13"));
}

TEST_F(CfgBandGridTest, ABandChosenTwiceGivesBothRowsAndRowsWithoutBandNeverCount) {
    TBandListTexts texts =
        store({BandRow(0), BandRow(4), BandRow(0), BandRow(6), BandRow(4), BandRow(6)}, true);
    EXPECT_FALSE(ok);
    // Rows count from 1. Bands 4 and 6 are both chosen twice, and the pair whose second row comes
    // first, 2 and 5, is the one reported.
    EXPECT_EQ(texts.FirstRow, 2);
    EXPECT_EQ(texts.DupRow, 5);
    // The text is complete all the same.
    EXPECT_EQ(texts.List1.count(u';'), 6);

    store({BandRow(0), BandRow(0), BandRow(4)}, true);
    EXPECT_TRUE(ok);
}

TEST_F(CfgBandGridTest, LongListsSpillIntoTheSecondFieldOrAreReportedAsDropped) {
    // 25 characters a record: 20 fit into 511.
    TBandGridRows grid;
    // Positions 1 to 10 are band indexes 0 to 9, one digit each, which keeps the records at 25
    // characters. Twenty take 500, and a 21st would need 525.
    for (int i = 0; i < 45; ++i)
        grid << BandRow(1 + i % 10);
    const TBandListTexts pl = store(grid, true);
    EXPECT_EQ(pl.List1.count(u';'), 20);
    EXPECT_EQ(pl.List2.count(u';'), 20);
    EXPECT_EQ(pl.Dropped, QList<int>({41, 42, 43, 44, 45}));

    // Read back as one text, the stored rows come back as they were.
    const TBandGridRows back = load(pl.List1 + pl.List2, true);
    ASSERT_EQ(back.size(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(back[i].Object, grid[i].Object) << i;
    const TBandListTexts again = store(back, true);
    EXPECT_EQ(again.List1, pl.List1);
    EXPECT_EQ(again.List2, pl.List2);

    // Cross sections keep one field: 488 characters, then a row of 26 that
    // does not fit and one of 22 that would, neither stored.
    TBandGridRow small = BandRow(1, QStringLiteral("1"));
    for (int c = BandColCapText; c <= BandColDataWidth; ++c)
        small.Cells[std::size_t(c)] = QStringLiteral("0.5");
    TBandGridRows pt(16, BandRow(1));
    // Sixteen records of 25 and four of 22 make 488. The row without a band needs 26 for its "-1"
    // and would reach 514. The last would end at 510, but after a dropped row nothing more is
    // stored, so the stored rows are an unbroken beginning of the grid.
    pt << small << small << small << small << BandRow(0) << small;
    const TBandListTexts texts = store(pt, false);
    EXPECT_EQ(texts.List1.size(), 488);
    EXPECT_TRUE(texts.List2.isEmpty());
    EXPECT_EQ(texts.Dropped, QList<int>({21, 22}));
}

TEST_F(CfgBandGridTest, TheSampleBandListTakesCaptionsAndLineKinds) {
    TLstTabRub list;
    // This entry must be gone afterwards: the list is refilled, not added to.
    list.AddLstRub(1, 1, 1, 1, 1, 0, {}, {}, lmNoLines);
    GridToTabRubList({BandRow(14, QStringLiteral("20")), BandRow(0), BandRow(5)}, true, rtb, 0,
                     list);
    ASSERT_EQ(list.Count(), 3);
    const TabRubRec added = list.GetItemRubTab(0);
    EXPECT_EQ(added.Hrub, 20);
    EXPECT_EQ(added.WCtxt, 0.85);
    EXPECT_EQ(added.Ridx, 13);
    EXPECT_EQ(added.Rlmb1, QStringLiteral("B13"));
    EXPECT_EQ(added.Rlmb2, QStringLiteral("R13"));
    EXPECT_EQ(added.Tlin, lmMedEnds);
    // A row without a band keeps its place in the sample, with index -1 and no captions.
    const TabRubRec none = list.GetItemRubTab(1);
    EXPECT_EQ(none.Ridx, -1);
    EXPECT_TRUE(none.Rlmb1.isEmpty() && none.Rlmb2.isEmpty());
    EXPECT_EQ(list.GetItemRubTab(2).Ridx, 4);
}

TEST_F(CfgBandGridTest, ChoosingABandFillsOnlyEmptyCellsAndALanguageChangeKeepsBands) {
    TBandGridRow row = BandRow(0, QStringLiteral("7"));
    // The index counts from 0 and is stored as position 3. The height typed before stays, and the
    // empty cells get the initial values.
    ChooseBandInRow(row, 2, QStringLiteral("B2"), 0);
    EXPECT_EQ(row.Object, 3);
    EXPECT_EQ(row.Cells[BandColHeight], QStringLiteral("7"));
    EXPECT_EQ(row.Cells[BandColCapText], QStringLiteral("2.5"));
    EXPECT_EQ(row.Cells[BandColDataWidth], QStringLiteral("0.85"));
    ChooseBandInRow(row, -1, QString(), 0);
    EXPECT_EQ(row.Object, 0);
    EXPECT_TRUE(row.Cells[BandColName].isEmpty());

    TBandGridRows grid = load(QStringLiteral("8,2,1,2,1,12;8,2,1,2,1,-1;8,2,1,2,1,1;"), false);
    const QList<int> remembered = RememberBandIndexes(grid, false, rtb);
    // Band-table indexes are remembered, not positions: the cross-section row at position 9 gives
    // 12. Captions could not serve, as they change with the language.
    EXPECT_EQ(remembered, QList<int>({12, -1, 1}));
    RecaptionBands(grid, remembered, 1, rtb);
    EXPECT_EQ(grid[0].Cells[BandColName], QStringLiteral("R12"));
    EXPECT_TRUE(grid[1].Cells[BandColName].isEmpty());
    EXPECT_EQ(grid[2].Cells[BandColName], QStringLiteral("R1"));
    EXPECT_EQ(grid[0].Object, 9);
}

} // namespace

namespace {

// A band name takes its drop-down item's colour; selected, the grid's
// selected-text colour, except for the bands added to the table.
TEST_F(CfgBandGridTest, BandNamesTakeTheColourOfTheirDropDownItem) {
    const QStringList items{QStringLiteral("Cote"), QStringLiteral("Extra")};
    const QList<std::uint32_t> colors{0x000000, 0xFF00001B};
    const TBandNameColors grid{0x111111, 0xFFFFFF, 0xFF00001B, 0xC08000};
    struct Case {
        const char* cell;
        bool selected;
        std::uint32_t color;
    };
    // A name not among the items falls back to the grid's own text colour, or to the selected-text
    // colour when selected.
    for (const Case& c : {Case{"Cote", false, 0x000000}, Case{"Cote", true, 0xFFFFFF},
                          Case{"Extra", false, 0xFF00001B}, Case{"Extra", true, 0xFF00001B},
                          Case{"Unknown", false, 0x111111}, Case{"", true, 0xFFFFFF}}) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(BandNameColor(items, colors, QString::fromLatin1(c.cell), c.selected, grid),
                  c.color);
    }
    // An added band's colour that is the selection's own gives way.
    TBandNameColors same = grid;
    // Text in the colour of its own background could not be read, so the selected-text colour is
    // used even for an added band.
    same.SelectedBack = 0xFF00001B;
    EXPECT_EQ(BandNameColor(items, colors, QStringLiteral("Extra"), true, same), 0xFFFFFFu);
}

} // namespace
