/*
 * Pins the helper functions of the general options page, mostly with plain values and without
 * opening a form. Code lists come first: what is typed is cleaned, then moves and deletes change
 * the list in place and return the row to select. Join rows follow, read from and written to
 * "code;layer" texts, with layers from an exchange file that is emptied once read. The file
 * choosers come next, where a picked path becomes the name to keep or a message number. Title,
 * filter, category and size rules close it.
 */
#include "TempProgramFolder.h"
#include "UnchangeableFolder.h"

#include <FisUtil.h>
#include <FontLst.h>
#include <core/CfgGeneralPage.h>
#include <core/CfgScrollBoxLayout.h>

#include <QStringPrintTo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CfgGeneralPageTest, AddedCodesAreFieldSafeAndTheListKeepsASelection) {
    // Outer blanks go, and both separators become underscores, since a semicolon left in a code
    // would split the "code;layer" record it ends up in.
    EXPECT_EQ(OmittedCodeToAdd(QStringLiteral(" a;b,c ")), QStringLiteral("a_b_c"));
    EXPECT_TRUE(OmittedCodeToAdd(QStringLiteral("   ")).isEmpty());

    QStringList items{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // The result is the row to select afterwards. Moving the first row up changes nothing and
    // gives 0 again; moving it down swaps A and B and gives 1, so the selection follows the item.
    EXPECT_EQ(MoveCodeListItem(items, 0, -1), 0);
    EXPECT_EQ(MoveCodeListItem(items, 0, 1), 1);
    EXPECT_EQ(items, QStringList({"B", "A", "C"}));
    // Deleting keeps the index when another item slides into it, and steps back when the last row
    // went: row 2 of three gives 1. Once the list is empty there is nothing to select, hence -1.
    EXPECT_EQ(DeleteCodeListItem(items, 2), 1); // the last: the one before
    EXPECT_EQ(DeleteCodeListItem(items, 0), 0);
    EXPECT_EQ(items, QStringList({"A"}));
    EXPECT_EQ(DeleteCodeListItem(items, 0), -1);

    struct Case {
        int count, selected;
        bool up, down, del;
    };
    // No selection turns every button off. The first of three rows cannot go up, the last cannot
    // go down, and a single row can only be deleted.
    for (const Case& c : {Case{3, -1, false, false, false}, Case{3, 0, false, true, true},
                          Case{3, 2, true, false, true}, Case{1, 0, false, false, true}}) {
        const TCodeListButtons buttons = CodeListButtons(c.count, c.selected);
        EXPECT_EQ(buttons.MoveUp, c.up) << c.selected;
        EXPECT_EQ(buttons.MoveDown, c.down) << c.selected;
        EXPECT_EQ(buttons.Delete, c.del) << c.selected;
    }
}

TEST(CfgGeneralPageTest, JoinListRowsAreMadeSafeAndLayersComeSortedFromTheExchangeFile) {
    // The text is cut at the semicolon and both halves are trimmed; the blank inside "L 1" stays.
    // An entry without a semicolon gets an empty layer, and an empty entry still gives a row,
    // unlike the way back below.
    const QList<TJoinRow> rows =
        JoinListToRows({QStringLiteral(" BOR ; L 1"), QStringLiteral("GARD"), QString()});
    EXPECT_EQ(rows, QList<TJoinRow>({{"BOR", "L 1"}, {"GARD", ""}, {"", ""}}));
    // Codes cannot split the record; rows without code are left out.
    EXPECT_EQ(ReadJoinList({{QStringLiteral(" a;b,c "), QStringLiteral(" ZID ")},
                            {QStringLiteral("  "), QStringLiteral("X")}}),
              QStringList({"a_b_c;ZID"}));

    TempProgramFolder folder;
    const QString exchange = folder.filePath(QStringLiteral("Sorvan.$$$"));
    // Asked before the file is written: a missing file gives no layers and counts as emptied,
    // because nothing is left for a later reader.
    EXPECT_TRUE(LoadJoinLayerItems(exchange).Layers.isEmpty());
    EXPECT_TRUE(LoadJoinLayerItems(exchange).Emptied);
    // The layers stand unsorted, one is padded and one line is blank, so the expected list shows
    // trimming, skipping and sorting at once.
    folder.writeFile(QStringLiteral("Sorvan.$$$"), "ZID\r\n  ALEI \r\n\r\nBORDURA\r\n");
    const TJoinLayerItems join = LoadJoinLayerItems(exchange);
    EXPECT_EQ(join.Layers, QStringList({"ALEI", "BORDURA", "ZID"}));
    EXPECT_TRUE(join.Emptied);
    // Emptying means cutting the file to zero bytes, not deleting it, so both its presence and its
    // size are checked.
    EXPECT_TRUE(QFileInfo::exists(exchange));
    EXPECT_EQ(QFileInfo(exchange).size(), 0);
}

// A file that cannot be emptied would hand the same list to a later task:
// the list read comes with that news.
TEST(CfgGeneralPageTest, AnExchangeFileThatCannotBeEmptiedIsSaid) {
    TempProgramFolder folder;
    const QString exchange = folder.writeFile(QStringLiteral("Sorvan.$$$"), "ZID\r\n");
    // Created after the exchange file is written and kept alive through the load. Where the
    // condition cannot be set up, unavailable() gives the reason and the test is skipped instead
    // of failing.
    const UnchangeableFolder unchangeable(folder.path());
    if (!unchangeable.unavailable().empty())
        GTEST_SKIP() << unchangeable.unavailable();
    const TJoinLayerItems join = LoadJoinLayerItems(exchange);
    EXPECT_EQ(join.Layers, QStringList({"ZID"}));
    EXPECT_FALSE(join.Emptied);
}

TEST(CfgGeneralPageTest, ChosenFilesAreNamedRelativeInsideTheProgramFolderOnly) {
    TempProgramFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    folder.writeFile(QStringLiteral("sub/bands.rtb"), "x");
    QTemporaryDir outside;
    const QString outer = outside.filePath(QStringLiteral("bands.rtb"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(outer).open(QIODevice::WriteOnly);
    EXPECT_EQ(ProgramRelativeName(folder.path(), folder.filePath(QStringLiteral("sub/bands.rtb"))),
              QStringLiteral("sub/bands.rtb"));
    // A file elsewhere keeps its absolute path, as a name relative to the program folder would
    // have to climb out of it.
    EXPECT_EQ(ProgramRelativeName(folder.path(), outer), QFileInfo(outer).absoluteFilePath());
    // A sibling folder whose name begins with the program folder's is outside.
    const QString sibling = folder.path() + QStringLiteral("-other");
    ASSERT_TRUE(QDir().mkpath(sibling));
    QFile(sibling + QStringLiteral("/b.rtb")).open(QIODevice::WriteOnly);
    // A bare prefix test would accept this path and leave "-other/b.rtb"; the match has to end at
    // a folder boundary.
    EXPECT_EQ(ProgramRelativeName(folder.path(), sibling + QStringLiteral("/b.rtb")),
              sibling + QStringLiteral("/b.rtb"));
    // The sibling lies beside the program folder, not in it, so it is removed by hand.
    QDir(sibling).removeRecursively();
    // A link inside the folder to the folder itself is inside.
    ASSERT_TRUE(QFile::link(folder.path(), outside.filePath(QStringLiteral("link"))));
    // The program folder is named through the link and the file by its real path. The two texts do
    // not match as they stand, so links have to be resolved before comparing.
    EXPECT_EQ(ProgramRelativeName(outside.filePath(QStringLiteral("link")),
                                  folder.filePath(QStringLiteral("sub/bands.rtb"))),
              QStringLiteral("sub/bands.rtb"));

    // 103 is the message for a wrong extension and 0 means none. Case does not matter, and a .dxf
    // is refused here although the block chooser below takes it.
    EXPECT_EQ(ChosenFileMessage(QStringLiteral("x.txt"), QStringLiteral(".rtb")), 103);
    EXPECT_EQ(ChosenFileMessage(QStringLiteral("X.RTB"), QStringLiteral(".rtb")), 0);
    EXPECT_EQ(ChosenFileMessage(QStringLiteral("x.dxf"), QStringLiteral(".rtb")), 103);
}

// A block is chosen as the DXF drawing the program ships and kept under the
// name the configuration holds: "NAME.dwg".
TEST(CfgGeneralPageTest, BlockChooserTakesTheDrawingsTheHostInserts) {
    TempProgramFolder folder;
    const QString dxf = folder.writeFile(QStringLiteral("Pnt.dxf"), "0\nEOF\n");
    const QString dwg = folder.filePath(QStringLiteral("Pnt.dwg"));
    // The order of the writes matters: while only Pnt.dxf exists it stands in for Pnt.dwg, and
    // once Pnt.dwg is written further down that one wins. With neither there the name comes back
    // unchanged.
    EXPECT_EQ(BlockChooserStartFile(dwg), dxf) << "only the DXF is there";
    EXPECT_EQ(BlockChooserStartFile(folder.filePath(QStringLiteral("Other.dwg"))),
              folder.filePath(QStringLiteral("Other.dwg")));
    EXPECT_EQ(BlockChooserStartFile(QString()), QString());
    folder.writeFile(QStringLiteral("Pnt.dwg"), "x");
    EXPECT_EQ(BlockChooserStartFile(dwg), dwg) << "the drawing itself when it is there";

    struct Case {
        QString chosen;
        // Empty for a file the chooser refuses, which must go with message 103 in the loop below.
        QString kept;
    };
    QTemporaryDir outside;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Blocuri")));
    // A .dxf in either case becomes .dwg, while a name already ending in .DWG keeps its spelling
    // and its subfolder. The file outside keeps its full path with the new extension; it is never
    // created here, so the name is worked out from the path alone.
    const Case cases[] = {
        {dxf, QStringLiteral("Pnt.dwg")},
        {folder.writeFile(QStringLiteral("Mark.DXF"), "0\nEOF\n"), QStringLiteral("Mark.dwg")},
        {dwg, QStringLiteral("Pnt.dwg")},
        {folder.writeFile(QStringLiteral("Blocuri/Pct.DWG"), "x"),
         QStringLiteral("Blocuri/Pct.DWG")},
        {outside.filePath(QStringLiteral("Mark.dxf")),
         outside.filePath(QStringLiteral("Mark.dwg"))},
        {folder.filePath(QStringLiteral("Pnt.txt")), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        EXPECT_EQ(ChosenBlockName(folder.path(), c.chosen), c.kept);
        EXPECT_EQ(ChosenFileMessage(c.chosen, QStringLiteral(".dwg")), c.kept.isEmpty() ? 103 : 0);
    }
}

} // namespace

namespace {

// The choosers' dialogs, the "ByLayer" categories, the font items and the
// sizes the page scroll boxes give what they hold.
TEST(CfgGeneralPageTest, ChoosersFontItemsAndScrollBoxSizes) {
    // The ampersand marks the shortcut letter in a caption and would show up as a character in a
    // dialog title.
    EXPECT_EQ(DefinitionChooserTitle(QStringLiteral("Fisier &layer-e")),
              QStringLiteral("Fisier layer-e"));
    EXPECT_FALSE(BlockChooserTitle().isEmpty());
    EXPECT_EQ(ChooserFilters(QStringLiteral(".rtb")),
              QStringList({"Band table files (*.rtb)|*.rtb|", "All files (*.*)|*.*|"}));
    // The drawings of both kinds alone: a pair of every file would be the
    // one the dialog starts on.
    EXPECT_EQ(ChooserFilters(QStringLiteral(".DWG")),
              QStringList{"Drawing files (*.dwg *.dxf)|*.dwg;*.dxf|"});
    // Filter pairs count from 1. The drawing filter has one pair holding both patterns, so .dxf is
    // found in pair 1.
    EXPECT_EQ(FindFilterIndex(JoinFilterParts(ChooserFilters(QStringLiteral(".dwg"))), ".dxf", 1),
              1);

    // The controls' PL and PT prefixes lead to different categories.
    EXPECT_EQ(ByLayerCategory("ColorBoxPL_DrawMarkCul"), QStringLiteral("LONG_PLAN"));
    EXPECT_EQ(ByLayerCategory("ColorBoxPT_CulLinCnxProf"), QStringLiteral("PRF_TAB"));

    // The width loses 16 pixels at 96 ppi and 24 at 144 (16 * 1.5): 500 - 24 = 476. A box narrower
    // than that gives 0, not a negative width.
    EXPECT_EQ(HeadingPanelWidth(500, 96), 484);
    EXPECT_EQ(HeadingPanelWidth(500, 144), 476);
    EXPECT_EQ(HeadingPanelWidth(10, 96), 0);
    // With the indent for 144 ppi the grid panel gets the same 476 as the heading panel, so the
    // two line up.
    EXPECT_EQ(BandGridPanelWidth(500, SectionIndent(144)), 476);
    // The limit itself counts: equal sizes stretch, one pixel less does not.
    EXPECT_TRUE(StretchPicture(300, 300));
    EXPECT_FALSE(StretchPicture(299, 300));
}

} // namespace
