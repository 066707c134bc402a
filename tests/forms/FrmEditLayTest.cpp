/*
 * Checks the layer-file editor by opening TFormEditLay on files made with TLayTable, then typing
 * into its grid, saving, and reading the cells, the file's bytes and the warnings shown. Some
 * tests also touch state that outlives the form: the program's LayTable and the flags
 * EditLayNotifySave and EditLaySaved. Those tests set what they need before opening the form, so
 * that rows or flags from an earlier step do not count as a result.
 */
#include "FrmEditLay.h"

#include "FileEditorFixture.h"
#include "FormChild.h"
#include "MsgDlg.h"
#include "RecordingMessageSink.h"
#include "XStringGrid.h"

#include <core/EditLayRules.h>

#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {

class FrmEditLayTest : public FileEditorTest {
protected:
    // A layer file of the language's default layers, as mode ENV writes it.
    QString defaultLayerFile() {
        const QString file = folder.filePath(QStringLiteral("Sorvan.lay"));
        TLayTable table;
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(table.CopyLayFileRange(langFile, file, LayLangFirstLine, LayLangLineCount));
        return file;
    }
    // Loading empty bytes leaves a table with nothing but its built-in point layers. Writing that
    // table out gives a file in exactly the form a save should produce.
    QString pointLayersFile() {
        TLayTable table;
        table.LoadLayBytes(QByteArray());
        return folder.writeFile(QStringLiteral("points.lay"), table.LayFileBytes());
    }
};

TXStringGrid& LayGrid(const TFormEditLay& form) {
    return *Child<TXStringGrid>(form, "XStringGridLay");
}

} // namespace

TEST_F(FrmEditLayTest, OnlyThePointLayersOpenWithOneEmptyRowAndSaveAsThey) {
    const QString file = pointLayersFile();
    const QByteArray before = FileBytes(file);
    TFormEditLay form(file);
    const TXStringGridCore& grid = LayGrid(form).Core();
    // The header and one blank row: the point layers are in the file but not in the grid. The
    // blank row carries default values in its other cells, yet its empty name must keep it out of
    // the saved file.
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(3, 1), "");
    EXPECT_EQ(grid.Cells(4, 1), "white");
    EXPECT_EQ(grid.Cells(5, 1), "Y");
    EXPECT_EQ(grid.Cells(6, 1), "Y");
    // Removed, so that the bytes below are the save's: Save asks first.
    QFile::remove(file);
    ScriptedDialogAnswers user;
    user.reply(QStringLiteral("Yes"));
    Child<QPushButton>(form, "BtnSave")->click();
    EXPECT_EQ(user.shown().size(), 1);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(FileBytes(file), before) << "the six point layers only";
}

TEST_F(FrmEditLayTest, CellsFollowTheirRules) {
    TFormEditLay form(defaultLayerFile());
    TXStringGrid& grid = LayGrid(form);
    TXStringGridCore& core = grid.Core();
    // One header row and the eight default layers.
    ASSERT_EQ(core.RowCount(), 1 + 8);
    EXPECT_EQ(core.Cells(3, 2), "PROFILES");
    // Column 2 turns whatever is typed into a whole word: these three samples starting with y, in
    // either case, become Yes, while "maybe" becomes No. Column 5 holds a single capital letter
    // instead, so n becomes N.
    for (const char* typed : {"yes", "y", "Yellow"}) {
        grid.SetEditText(2, 1, typed);
        EXPECT_EQ(core.Cells(2, 1), "Yes") << typed;
    }
    grid.SetEditText(2, 1, "maybe");
    EXPECT_EQ(core.Cells(2, 1), "No");
    grid.SetEditText(5, 1, "n");
    EXPECT_EQ(core.Cells(5, 1), "N");
    // A name another row has: warned, kept.
    ScriptedDialogAnswers user;
    // Row 2 holds PROFILES, so the clash is found without regard to case. Unlike a repeated code
    // in the code editor, the typed name stays in the cell after the warning.
    grid.SetEditText(3, 1, "profiles");
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_TRUE(user.shown()[0].labels.join(u' ').contains("This layer name is already used!"));
    EXPECT_EQ(core.Cells(3, 1), "profiles");
}

// A name already used and a name changed to what a layer can take are told
// in the middle of the editor, not over its buttons at its lower-left corner.
TEST_F(FrmEditLayTest, WarningsAreCentredOnTheEditor) {
    TFormEditLay form(defaultLayerFile());
    form.setGeometry(60, 40, 520, 360);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TXStringGrid& grid = LayGrid(form);
    ScriptedDialogAnswers user;
    grid.SetEditText(3, 1, "profiles");
    grid.SetEditText(3, 1, "A*B");
    ASSERT_EQ(user.shown().size(), 2);
    // The expected name comes from the program's own rule, so this test does not fix which
    // character replaces the star.
    EXPECT_EQ(grid.Core().Cells(3, 1), NormalizeLayerName("A*B"));
    const QPoint centre = form.frameGeometry().center();
    for (const DialogSnapshot& shown : user.shown()) {
        SCOPED_TRACE(shown.labels.join(u' ').toStdString());
        EXPECT_NEAR(shown.bounds.center().x(), centre.x(), 1);
        EXPECT_NEAR(shown.bounds.center().y(), centre.y(), 1);
    }
}

TEST_F(FrmEditLayTest, AFailedSaveKeepsTheEditorOpenAndReportsNoSave) {
    const QString file = defaultLayerFile();
    LoadLayFile(file);
    // A copy taken before the form opens, to be compared once the save has failed. The table
    // itself is global and would show any change the form made.
    const TLayTable loaded = LayTable;
    // With the flag on, a successful save would be reported through EditLaySaved, so a false value
    // there afterwards means that no save was claimed.
    EditLayNotifySave = true;
    // The file's folder is gone: nothing can be written.
    TFormEditLay form(folder.filePath(QStringLiteral("gone/Sorvan.lay")));
    form.show();
    LayGrid(form).SetEditText(3, 1, "NEW_LAYER");
    RecordingMessageSink sink;
    Child<QPushButton>(form, "BtnSave")->click();
    EXPECT_EQ(sink.cannotSave.size(), 1);
    EXPECT_TRUE(form.isVisible()) << "the user's rows stay";
    EXPECT_EQ(LayGrid(form).Core().Cells(3, 1), "NEW_LAYER");
    EXPECT_FALSE(EditLaySaved);
    EXPECT_EQ(LayTable.Lst, loaded.Lst) << "the program's table is unchanged";
    // Written where it can be, the save is reported.
    EditLayNotifySave = false;
}

TEST_F(FrmEditLayTest, ScreenshotWithTheDefaultLayers) {
    TFormEditLay form(defaultLayerFile());
    Screenshot(form, QStringLiteral("layer-editor.png"));
}

TEST_F(FrmEditLayTest, EveryEncodingOpensTheSameRowsAndAnUnreadableFileIsNamed) {
    const QStringList lines{"; layers", "LONG_PLAN,Y,PROFILES,3,Y,Y", "ROADS,N,Drum nou,300,N,Y",
                            "garbage without commas"};
    QList<TLayRow> first;
    for (const auto encoding : {platform::TextEncoding::Utf16LE, platform::TextEncoding::Utf16BE,
                                platform::TextEncoding::Utf8, platform::TextEncoding::Utf8NoMark,
                                platform::TextEncoding::Ansi}) {
        // Emptied in each turn, so that rows from the encoding before cannot make a failed load
        // look right.
        LayTable = TLayTable();
        TFormEditLay form(folder.writeTextFile(QStringLiteral("enc.lay"), lines, encoding));
        const QList<TLayRow> rows = EditorGridRows<LayColumnCount>(LayGrid(form).Core());
        // The first encoding supplies the rows that the later ones are compared with.
        if (first.isEmpty())
            first = rows;
        EXPECT_EQ(rows, first) << int(encoding);
    }
    // Without this, five loads that all came out empty would be equal to one another and pass.
    ASSERT_GE(first.size(), 2);
    // Index 1 is the ROADS line. Its category is replaced by OTHER and its colour 300 by white,
    // while the line itself is kept.
    EXPECT_EQ(first[1][lcCategory], "OTHER");
    EXPECT_EQ(first[1][lcColor], "white") << "a colour out of range takes its fallback";

    LayTable = TLayTable();
    ScriptedDialogAnswers user;
    TFormEditLay form(UnreadableFile);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QApplication::processEvents();
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_TRUE(user.shown()[0].labels.join(u' ').contains(UnreadableFile));
    EXPECT_EQ(LayGrid(form).Core().RowCount(), 2) << "the point layers and one empty row";
}

// The images follow the form's density, lower as well as higher.
TEST_F(FrmEditLayTest, ImagesFollowTheDensity) {
    TFormEditLay form(pointLayersFile());
    ExpectImagesAtDensity(form, {"ToolButtonRowAdd", "ToolButtonRowMoveUp"}, true, 96);
    // Up to 144, then down to 120, so shrinking is tested after growing.
    for (const int ppi : {144, 120}) {
        form.ChangeDensity(ppi);
        EXPECT_EQ(form.pixelsPerInch(), ppi);
        ExpectImagesAtDensity(form, {"ToolButtonRowAdd", "ToolButtonRowMoveUp"}, true, ppi);
    }
}

// A "white" layer's square is white, outlined dark so that it shows on a
// white cell; a coloured one has its colour.
TEST_F(FrmEditLayTest, ColourSquaresShowTheirColourWithAVisibleOutline) {
    TFormEditLay form(defaultLayerFile());
    form.show();
    TXStringGrid& grid = LayGrid(form);
    const TXStringGridCore& core = grid.Core();
    // The grabbed picture is read with the same coordinates that CellRect() gives, which holds at
    // a device pixel ratio of 1.
    const QImage picture = grid.viewport()->grab().toImage();
    const std::pair<int, QRgb> rows[] = {{5, qRgb(255, 255, 255)}, {2, qRgb(0, 255, 0)}};
    for (const auto& [row, colour] : rows) {
        SCOPED_TRACE(core.Cells(3, row).toStdString());
        // The square is worked out by the form's own function from the same font ascent and
        // density, so a change of the layout moves the sampled pixels with it.
        const QRect square = LayColorSquare(
            grid.CellRect(4, row), QFontMetrics(core.Font()).ascent(), ControlPixelsPerInch(&grid));
        EXPECT_EQ(picture.pixel(square.center()), colour);
        // The sample is on the left edge at mid-height. Plain white has a grey value of 255, so
        // the white row passes only if a dark outline is drawn there.
        EXPECT_LT(qGray(picture.pixel(square.left(), square.center().y())), 128);
    }
}
