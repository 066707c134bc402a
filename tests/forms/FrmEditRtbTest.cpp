/*
 * Covers the band-table editor, whose form has two grids: an upper one with the twelve fixed bands
 * and a lower one with the added bands. The tests write a band file from the language file, open
 * TFormEditRtb on it, work through the grids, buttons and menu, and then compare the file, the
 * settings or the global RtbTable. In the saved table the lower grid's rows follow the upper ones,
 * so its row 1 is index 12. Several tests change state shared by the program, such as the language
 * file, the image lists or the style.
 */
#include "FrmEditRtb.h"

#include "FctStyle.h"
#include "FileEditorFixture.h"
#include "FormChild.h"
#include "FormLangCheck.h"
#include "GridFindReplace.h"
#include "LangSetup.h"
#include "MsgDlg.h"
#include "MyIniFis.h"
#include "ProcAssocVIL.h"
#include "ProgramRun.h"
#include "RecordingMessageSink.h"
#include "XStringGrid.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

namespace {

class FrmEditRtbTest : public FileEditorTest {
protected:
    // The language's default band table, as mode ENV writes it.
    QString defaultBandFile(int count = RubLangLineCount) {
        // With RubFixedCount the file holds just the upper grid's bands. With the default count it
        // also holds the language's added ones, which fill the lower grid.
        const QString file = folder.filePath(QStringLiteral("Sorvan.rtb"));
        TRtbTable table;
        EXPECT_TRUE(table.CopyRubFileRange(langFile, file, RubLangFirstLine, count));
        return file;
    }
};

TXStringGrid& FixGrid(const TFormEditRtb& form) {
    return *Child<TXStringGrid>(form, "XStringGridFix");
}
TXStringGrid& AddGrid(const TFormEditRtb& form) {
    return *Child<TXStringGrid>(form, "XStringGridAdd");
}

} // namespace

TEST_F(FrmEditRtbTest, TwelveBandsOpenWithOneEmptyLowerRowAndSaveTwelveLines) {
    const QString file = defaultBandFile(RubFixedCount);
    const QByteArray before = FileBytes(file);
    TFormEditRtb form(file, english);
    ExpectLangTableNamesResolve(form, EditRtbLangTable());
    // Twelve bands and the header.
    EXPECT_EQ(FixGrid(form).Core().RowCount(), 13);
    EXPECT_EQ(FixGrid(form).Core().Cells(1, 1), "Point names");
    // The lower grid keeps one blank row under its header, so there is a place to type. The
    // unchanged bytes below show that this row is not saved as a thirteenth band.
    EXPECT_EQ(AddGrid(form).Core().RowCount(), 2);
    EXPECT_EQ(AddGrid(form).Core().Cells(1, 1), "");
    Child<QPushButton>(form, "ButtonSave")->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_EQ(RtbTable.Lmb1.size(), RubFixedCount) << "the program's table follows the save";
}

// Each grid's widths have a key of their own, numbered by column: the upper
// grid's "GridColFix", the lower grid's "GridColAdd". The number column's
// width is written but not read.
TEST_F(FrmEditRtbTest, EachGridKeepsItsColumnWidthsUnderItsOwnKey) {
    const QString section = QStringLiteral("FormEditRtb setting");
    {
        TIniFis ini(ProgramRun().files.settingsFile, false, true);
        // The widths are stored as values for 96 dots per inch, and the form is required to open
        // at 96 below, so they can be compared without scaling.
        ini.SetFormDPI(96);
        for (int col = 0; col <= 3; ++col) {
            // The two ranges do not overlap: column 2 is 112 above and 142 below. A width read
            // under the other grid's key would therefore show up at once.
            ini.WriteInteger(section, QStringLiteral("GridColFix%1").arg(col), 110 + col);
            ini.WriteInteger(section, QStringLiteral("GridColAdd%1").arg(col), 140 + col);
        }
        ASSERT_TRUE(ini.Save());
    }
    TFormEditRtb form(defaultBandFile(), english);
    ASSERT_EQ(form.pixelsPerInch(), 96);
    TXStringGrid& fix = FixGrid(form);
    TXStringGrid& add = AddGrid(form);
    EXPECT_NE(fix.Core().ColWidths(0), 110) << "the number column keeps its own";
    EXPECT_NE(add.Core().ColWidths(0), 140);
    for (int col = 1; col <= 3; ++col) {
        EXPECT_EQ(fix.Core().ColWidths(col), 110 + col) << col;
        EXPECT_EQ(add.Core().ColWidths(col), 140 + col) << col;
    }

    // Changed in the lower grid alone and followed by Cancel: the widths are kept even when the
    // table's edits are dropped.
    add.Core().SetColWidths(2, 99);
    Child<QPushButton>(form, "ButtonCancel")->click();
    TIniFis saved(ProgramRun().files.settingsFile, true, true);
    // Starts at 0 here, unlike the loop that checks reading, because the number column's width is
    // written too and must match what the grid shows.
    for (int col = 0; col <= 3; ++col) {
        EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("GridColFix%1").arg(col), -1),
                  fix.Core().ColWidths(col))
            << col;
        EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("GridColAdd%1").arg(col), -1),
                  add.Core().ColWidths(col))
            << col;
    }
    EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("GridColAdd2"), -1), 99);
    // Columns run from 0 to 3, so a key with number 4 would mean that the lower grid's columns
    // were numbered on after the upper grid's.
    EXPECT_FALSE(saved.ValueExists(section, QStringLiteral("GridColFix4")))
        << "the lower grid's widths are not among the upper one's";
}

TEST_F(FrmEditRtbTest, SemicolonsAreSavedAsCommasAndAddedBandsWithTheirKinds) {
    const QString file = defaultBandFile();
    TFormEditRtb form(file, english);
    TXStringGridCore& added = AddGrid(form).Core();
    ASSERT_EQ(added.RowCount(), 1 + RubLangLineCount - RubFixedCount);
    // Set directly in the cells and not typed, so the change from semicolon to comma does not
    // depend on an edit made through the grid.
    added.SetCells(1, 1, "Design; levels");
    added.SetCells(3, 2, "Full lines");
    Child<QPushButton>(form, "ButtonSave")->click();
    TRtbTable saved;
    ASSERT_TRUE(saved.LoadRubFile(file));
    // Lower row 1 is index 12 and row 2 is index 13, since the twelve fixed bands take 0 to 11.
    // The kind is stored as lmFull, not as the text in the cell.
    EXPECT_EQ(saved.Lmb1[12], "Design, levels");
    EXPECT_EQ(saved.Tlin[13], lmFull);
    EXPECT_EQ(saved.Lmb1.size(), RubLangLineCount);
}

TEST_F(FrmEditRtbTest, CancelAfterLoadDefaultsLeavesTableAndFile) {
    const QString file = defaultBandFile(RubFixedCount);
    // The global table is loaded from the same file first, so that it holds twelve bands and any
    // added by the defaults would be seen.
    RtbTable.LoadRubFile(file);
    const TRtbTable before = RtbTable;
    const QByteArray bytes = FileBytes(file);
    TFormEditRtb form(file, english);
    ScriptedDialogAnswers user;
    user.reply("Yes");
    Child<QPushButton>(form, "ButtonLoadDef")->click();
    // Proves that the defaults did reach the grid. Otherwise the checks after Cancel would pass
    // without anything having been loaded.
    EXPECT_EQ(AddGrid(form).Core().RowCount(), 1 + RubLangLineCount - RubFixedCount);
    Child<QPushButton>(form, "ButtonCancel")->click();
    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_EQ(RtbTable.Lmb1, before.Lmb1) << "no band names the file does not hold";
    EXPECT_EQ(FileBytes(file), bytes);
}

TEST_F(FrmEditRtbTest, PredefinedKindsComeBackAndTheNumberColumnHasItsHint) {
    TFormEditRtb form(defaultBandFile(RubFixedCount), english);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TXStringGrid& grid = FixGrid(form);
    // Written past the grid's editing, as a paste might do. Leaving the grid must put the fixed
    // band's own kind back.
    grid.Core().SetCells(3, 2, "pasted");
    grid.OnExit();
    EXPECT_EQ(grid.Core().Cells(3, 2), "Short ends");
    // Scrolls the row into view so that CellRect() gives a point inside the viewport, then sends a
    // mouse move over the number column. sendEvent() returns once the event has been handled, so
    // the hint can be read straight away.
    const auto hintAt = [&grid](int row) {
        grid.MakeCellVisible(1, row);
        const QPointF at = grid.CellRect(0, row).center();
        QMouseEvent move(QEvent::MouseMove, at, grid.viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
        return grid.toolTip();
    };
    EXPECT_EQ(hintAt(10), "Used in: longitudinal profiles\rAllocated for: kilometre and "
                          "hectometre marks");
    EXPECT_EQ(hintAt(3), "Used in: cross sections & longitudinal profiles\rAllocated for: "
                         "gradients and their lengths");
    // Asked last on purpose: over the header the hint must be cleared, not left at the text of row
    // 3.
    EXPECT_EQ(hintAt(0), "");
}

TEST_F(FrmEditRtbTest, CancelWithTheFindWindowOpenClosesOnlyThatWindow) {
    TFormEditRtb form(defaultBandFile(), english);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Called by hand in place of a real focus change, so the lower grid has been entered before
    // the menu item runs.
    AddGrid(form).OnEnter();
    Child<QMenu>(form, "PopupMenuGrid")->findChild<QAction*>("Find1");
    for (QAction* item : Child<QMenu>(form, "PopupMenuGrid")->actions())
        if (item->objectName() == u"Find1")
            item->trigger();
    Child<QPushButton>(form, "ButtonCancel")->click();
    EXPECT_TRUE(form.isVisible()) << "only the find window closed";
    // The call would close a find window that was still open and return true, so false shows that
    // the first Cancel had already closed it.
    EXPECT_FALSE(CloseGridFindReplace()) << "it is closed already";
    Child<QPushButton>(form, "ButtonCancel")->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FrmEditRtbTest, AFailedSaveKeepsTheEditorOpen) {
    // The folder "gone" is never made, so the path cannot be written to.
    TFormEditRtb form(folder.filePath(QStringLiteral("gone/Sorvan.rtb")), english);
    form.show();
    RecordingMessageSink sink;
    Child<QPushButton>(form, "ButtonSave")->click();
    EXPECT_EQ(sink.cannotSave.size(), 1);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FrmEditRtbTest, Screenshot) {
    TFormEditRtb form(defaultBandFile(), english);
    Screenshot(form, QStringLiteral("band-table-editor.png"));
}

TEST_F(FrmEditRtbTest, AnUnreadableFileIsNamedAndTheTableShown) {
    ScriptedDialogAnswers user;
    TFormEditRtb form(UnreadableFile, english);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QApplication::processEvents();
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_TRUE(user.shown()[0].labels.join(u' ').contains(UnreadableFile));
    // The twelve fixed bands and the header are there even though nothing could be read from the
    // file.
    EXPECT_EQ(FixGrid(form).Core().RowCount(), 13);
}

// The question before a missing file is made names it; No opens nothing.
TEST_F(FrmEditRtbTest, TheQuestionForAMissingFileNamesIt) {
    TLangFile& lang = ProgLangFile();
    // The question's text comes from the program's language file, which has to be loaded and told
    // its message numbers before the editor is called.
    lang.LoadLangFromFile(langFile);
    lang.SetNrlStartMessages(NrlStartMsgInfo, NrlStartMsgConf, NrlStartMsgAtent, NrlStartMsgErr);
    ScriptedDialogAnswers user;
    const QString missing = folder.filePath(QStringLiteral("new.rtb"));
    ShowEditRtb(nullptr, missing);
    // The language file is shared by the program, so it is cleared before the first ASSERT, which
    // would leave the test early on failure and pass the loaded texts on to later tests.
    lang.SetNrlStartMessages(0, 0, 0, 0);
    lang.Clear();
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_TRUE(user.shown()[0].labels.join(u' ').contains(missing))
        << user.shown()[0].labels.join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// The row buttons' images follow the form's density (the 13-pixel images
// take 19 pixels at 150 %), whatever density another form left the shared
// lists at; the menu has none.
TEST_F(FrmEditRtbTest, ImagesFollowTheDensity) {
    const SharedListsAtDensity shared(192);
    TFormEditRtb form(defaultBandFile(), english);
    // Goes up to 168 and back down to 144, so both directions are covered.
    for (const int ppi : {96, 168, 144}) {
        form.ChangeDensity(ppi);
        EXPECT_EQ(form.pixelsPerInch(), ppi);
        const QSize side = ImageListSizeForPPI({13, 13}, {13, 13}, ppi, 96);
        // At 168 the exact size is 22.75 and MulDiv rounds it to 23. At 144 it is 19.5, which
        // MulDiv would round up to 20 while the image list takes 19, hence the separate case.
        EXPECT_EQ(side.width(), ppi == 144 ? 19 : MulDiv(13, ppi, 96));
        for (const char* name : {"ToolButtonRowAdd", "ToolButtonRowDel"}) {
            const QToolButton& button = *Child<QToolButton>(form, name);
            EXPECT_EQ(button.iconSize(), side) << name << " at " << ppi;
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                EXPECT_EQ(button.icon().availableSizes(mode), QList<QSize>{side})
                    << name << " at " << ppi;
        }
        for (const char* name : {"Cut1", "Copy1", "Paste1", "Delete1"})
            EXPECT_TRUE(Child<QAction>(form, name)->icon().isNull()) << name;
    }
}

// Under a dark style the row buttons show the dark images, back under a light
// one the light images, at the form's density; the data module's own lists
// stay as they were.
TEST_F(FrmEditRtbTest, ImagesFollowTheStyle) {
    TFormEditRtb form(defaultBandFile(), english);
    form.ChangeDensity(144);
    TDataModuleSRN& module = *DataModuleSRN();
    const int moduleWidth = module.VIL_AddDelMove_LT_Min.Width;
    const auto shown = [&form] {
        return Child<QToolButton>(form, "ToolButtonRowAdd")->icon().pixmap(QSize(19, 19)).toImage();
    };
    // Builds the expected image in a list of its own, with the module's settings but the given
    // collection and a 19-pixel size, the size the form uses at 144. The module's list is only
    // copied from.
    const auto drawn = [&module](const TImageCollection& collection) {
        TVirtualImageList list;
        list.Assign(module.VIL_AddDelMove_LT_Min);
        list.ImageCollection = &collection;
        SetImageListSize(&list, 19, 19);
        // Both sides are converted to one format, because QImages of different formats do not
        // compare equal.
        return list.Image(0).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage light = drawn(module.ImageCollect_LT);
    const QImage dark = drawn(module.ImageCollect_DK);
    // If the two collections gave the same picture, the comparisons below could not tell the
    // styles apart.
    ASSERT_NE(light, dark);
    QEvent activate(QEvent::WindowActivate);
    // Dark comes first, so the second turn tests the way back and leaves the light style set for
    // the tests that follow.
    for (const bool isDark : {true, false}) {
        SCOPED_TRACE(isDark);
        ApplyVclStyle(nullptr,
                      isDark ? QStringLiteral("Windows10 Dark") : QStringLiteral("Windows"));
        // The form is not shown, so the activation after which it should have the new style's
        // images is sent by hand.
        QApplication::sendEvent(&form, &activate);
        EXPECT_EQ(shown().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  isDark ? dark : light);
    }
    // The form must change lists of its own: the module's width and collection have to be the same
    // after the density and both styles have changed.
    EXPECT_EQ(module.VIL_AddDelMove_LT_Min.Width, moduleWidth);
    EXPECT_EQ(module.VIL_AddDelMove_LT_Min.ImageCollection, &module.ImageCollect_LT);
}
