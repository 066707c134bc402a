// The file editors' grids as the user works them: a click on a cell, keys
// typed where the focus is, Save, and the file read back.
#include "FileEditorFixture.h"
#include "FisCod.h"
#include "FormChild.h"
#include "FrmEditCod.h"
#include "FrmEditLay.h"
#include "FrmEditRtb.h"
#include "GridTyping.h"
#include "XStringGrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolButton>

#include <string>
#include <utility>

namespace {

// The emptying check is a member because it needs the fixture's folder and langFile, which are
// protected; each TEST_F class derives from this one and can call it.
class FileEditorTyping : public FileEditorTest {
protected:
    // Empty is run twice on the same open grid, so it has to select its cell itself. A plain
    // function pointer is enough because the lambdas passed in capture nothing.
    void ExpectEmptyingAsksBeforeTheLayerGoes(void (*Empty)(TXStringGrid&));
};

// The reference is good only as long as the form that holds the grid.
TXStringGrid& Grid(const QWidget& form, const char* name) {
    return *Child<TXStringGrid>(form, QString::fromLatin1(name));
}

} // namespace

// The key that opens a cell's edit is its first character, in both grids,
// also for keys typed with a pause between them.
TEST_F(FileEditorTyping, BandNamesTypedIntoBothGridsReachTheFile) {
    // The band file is built from the language file's lines, RubFixedCount of them from
    // RubLangFirstLine, so the editor opens with just the fixed bands and a typed one must be
    // saved at index RubFixedCount.
    const QString file = folder.filePath(QStringLiteral("Sorvan.rtb"));
    TRtbTable shipped;
    ASSERT_TRUE(shipped.CopyRubFileRange(langFile, file, RubLangFirstLine, RubFixedCount));
    ScriptedDialogAnswers user;
    TFormEditRtb form(file, english);
    ASSERT_TRUE(ActivateForTyping(form));
    TXStringGrid& fixed = Grid(form, "XStringGridFix");
    TXStringGrid& added = Grid(form, "XStringGridAdd");
    TypeIntoCell(added, 1, 1, QStringLiteral("Kerb levels"));
    // Cells are addressed column first and row 0 is not a band: column 2, row 3 is the third
    // band's second name, which the saved table holds as Lmb2[2].
    ClickGridCell(fixed, 2, 3);
    // The keys go in one at a time with the event loop running 100 ms between them. If a later key
    // replaced the text instead of adding to it, the cell would not read "Abc".
    for (const char* key : {"A", "b", "c"}) {
        TypeText(&fixed, QString::fromLatin1(key));
        QTest::qWait(100);
    }
    PressKey(&fixed, Qt::Key_Return);
    // Read only after the other grid was edited, so this also shows that moving the focus away did
    // not lose the added name.
    EXPECT_EQ(added.Core().Cells(1, 1), "Kerb levels");
    EXPECT_EQ(fixed.Core().Cells(2, 3), "Abc");
    Child<QPushButton>(form, "ButtonSave")->click();
    ExpectTypedBandsSaved(file);
}

// Codes typed cell by cell, Tab moving on, reach the code file.
TEST_F(FileEditorTyping, ACodeTypedWithTabBetweenTheCellsReachesTheFile) {
    // The file starts with a group and no codes, so after Save a count of 1 can only be the typed
    // code.
    const QString file = folder.writeTextFile(QStringLiteral("codes.cod"), {"Group>Kerbs"});
    ScriptedDialogAnswers user;
    TFormEditCod form(file);
    ASSERT_TRUE(ActivateForTyping(form));
    TXStringGrid& grid = Grid(form, "XStringGridCod");
    ClickGridCell(grid, 1, 1);
    TypeText(&grid, QStringLiteral("K7"));
    // No Enter follows "K7", so Tab itself has to commit the edit as well as move the cursor;
    // otherwise the first column would be missing from the saved code.
    PressKey(&grid, Qt::Key_Tab);
    EXPECT_EQ(grid.Core().Col(), 2) << "Tab moves to the next cell";
    TypeText(&grid, QStringLiteral("Kerb stone"));
    PressKey(&grid, Qt::Key_Return);
    EXPECT_EQ(user.shown().size(), 0);
    Child<QPushButton>(form, "BtnSave")->click();
    // A fresh table reads the file back, so the checks see what was written and not what the form
    // holds. Column 1 comes back as CodCod and column 2 as CodTrad.
    TCodTable table;
    ASSERT_EQ(table.Load(file), TCodFileResult::Loaded);
    ASSERT_EQ(table.CodNr(), 1);
    EXPECT_EQ(table.Cod(0).CodCod, "K7");
    EXPECT_EQ(table.Cod(0).CodTrad, "Kerb stone");
}

// Without a group the grid is greyed and its hint says how to get one.
TEST_F(FileEditorTyping, AGreyedCodeGridSaysHowToAddAGroup) {
    TFormEditCod form(folder.writeTextFile(QStringLiteral("empty.cod"), {}));
    TXStringGrid& grid = Grid(form, "XStringGridCod");
    EXPECT_FALSE(grid.isEnabled());
    const QString addGroup = Child<QToolButton>(form, "ToolButtonListaAdd")->toolTip();
    // The button's hint must hold text first, since two empty hints would compare equal and prove
    // nothing.
    ASSERT_FALSE(addGroup.isEmpty());
    EXPECT_EQ(grid.toolTip(), addGroup);
    Child<QToolButton>(form, "ToolButtonListaAdd")->click();
    EXPECT_TRUE(grid.isEnabled());
    EXPECT_EQ(grid.toolTip(), "");
}

// A layer name typed reaches the file; Ctrl+A, Backspace and Enter on a name
// change no other cell, and Escape then still closes the editor.
TEST_F(FileEditorTyping, ALayerNameTypedReachesTheFileAndNoKeyTogglesAnotherRow) {
    const QString file = folder.filePath(QStringLiteral("Sorvan.lay"));
    ASSERT_TRUE(TLayTable().CopyLayFileRange(langFile, file, LayLangFirstLine, LayLangLineCount));
    // Loaded before any editor opens, this is the measure for the layer count and the plot flags
    // at the end.
    TLayTable shipped;
    ASSERT_TRUE(shipped.LoadLayFile(file));
    ScriptedDialogAnswers user;
    {
        // This first editor lives in its own block and is left by Escape without Save, so the
        // second one below opens the file with the shipped layers.
        TFormEditLay form(file);
        ASSERT_TRUE(ActivateForTyping(form));
        TXStringGrid& grid = Grid(form, "XStringGridLay");
        // The plot column is copied before the keys, so a toggle in any row shows up, not just one
        // in the clicked row.
        const QStringList plotted = ColumnTexts(grid.Core(), 6);
        ClickGridCell(grid, 3, 1);
        PressKey(&grid, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(grid.Core().Row(), 1) << "Ctrl+A leaves the cursor on its row";
        PressKey(&grid, Qt::Key_Backspace);
        PressKey(&grid, Qt::Key_Return);
        EXPECT_EQ(ColumnTexts(grid.Core(), 6), plotted) << "no plot cell changed";
        PressKey(&grid, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible()) << "Escape closes the editor";
    }
    TFormEditLay form(file);
    ASSERT_TRUE(ActivateForTyping(form));
    TXStringGrid& grid = Grid(form, "XStringGridLay");
    // The click lands on the last row, index RowCount() - 1, and Down goes past it. KERBS must
    // therefore come out as one layer more at the end of the list, not as a new name for the last
    // layer.
    ClickGridCell(grid, 3, grid.Core().RowCount() - 1);
    PressKey(&grid, Qt::Key_Down);
    TypeText(&grid, QStringLiteral("KERBS"));
    PressKey(&grid, Qt::Key_Return);
    Child<QPushButton>(form, "BtnSave")->click();
    TLayTable saved;
    ASSERT_TRUE(saved.LoadLayFile(file));
    ASSERT_EQ(saved.Lst.size(), shipped.Lst.size() + 1);
    EXPECT_EQ(saved.Lst.back().Nume, "KERBS");
    // The new layer stands at the end, so the shipped ones keep their indexes and can be compared
    // one to one.
    for (int i = 0; i < shipped.Lst.size(); ++i)
        EXPECT_EQ(saved.Lst[i].PrnOnOff, shipped.Lst[i].PrnOnOff) << i;
}

// A layer's name emptied as Empty does: the layer goes only after the delete
// question's Yes; No gives the name back.
void FileEditorTyping::ExpectEmptyingAsksBeforeTheLayerGoes(void (*Empty)(TXStringGrid&)) {
    const QString file = folder.filePath(QStringLiteral("Sorvan.lay"));
    ASSERT_TRUE(TLayTable().CopyLayFileRange(langFile, file, LayLangFirstLine, LayLangLineCount));
    TLayTable shipped;
    ASSERT_TRUE(shipped.LoadLayFile(file));
    TFormEditLay form(file);
    ASSERT_TRUE(ActivateForTyping(form));
    TXStringGrid& grid = Grid(form, "XStringGridLay");
    const QString name = grid.Core().Cells(3, 1);
    ASSERT_FALSE(name.isEmpty());
    ScriptedDialogAnswers user;
    // The answer has to be set before the gesture, because the question comes up while Empty is
    // still running.
    user.reply("No");
    Empty(grid);
    // An assertion, not an expectation, since the next line reads shown()[0].
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_TRUE(user.shown()[0].labels.join(u' ').contains(name));
    EXPECT_EQ(grid.Core().Cells(3, 1), name);
    user.reply("Yes");
    Empty(grid);
    EXPECT_EQ(user.shown().size(), 2);
    // Yes empties the cell at once, but the file is only checked after Save, where it must hold
    // one layer fewer than shipped.
    EXPECT_EQ(grid.Core().Cells(3, 1), "");
    Child<QPushButton>(form, "BtnSave")->click();
    TLayTable saved;
    ASSERT_TRUE(saved.LoadLayFile(file));
    EXPECT_EQ(saved.Lst.size(), shipped.Lst.size() - 1);
}

TEST_F(FileEditorTyping, EmptyingALayerNameAsksBeforeTheLayerGoes) {
    ExpectEmptyingAsksBeforeTheLayerGoes([](TXStringGrid& grid) {
        ClickGridCell(grid, 3, 1);
        // A single Backspace has to clear the whole name, so this way counts on F2 opening the
        // edit with all its text selected.
        PressKey(&grid, Qt::Key_F2);
        PressKey(&grid, Qt::Key_Backspace);
        PressKey(&grid, Qt::Key_Return);
    });
}

TEST_F(FileEditorTyping, TheDeleteKeyOnALayerNameAsksBeforeTheLayerGoes) {
    ExpectEmptyingAsksBeforeTheLayerGoes([](TXStringGrid& grid) {
        ClickGridCell(grid, 3, 1);
        // No edit is opened and no Enter follows, so the question must come from the Delete key
        // itself.
        PressKey(&grid, Qt::Key_Delete);
    });
}

TEST_F(FileEditorTyping, CuttingALayerNameAsksBeforeTheLayerGoes) {
    ExpectEmptyingAsksBeforeTheLayerGoes([](TXStringGrid& grid) {
        ClickGridCell(grid, 3, 1);
        // Ctrl+X acts on the cell without an open edit, so the cut alone must bring the question.
        PressKey(&grid, Qt::Key_X, Qt::ControlModifier);
    });
}

TEST_F(FileEditorTyping, PastingBlanksOverALayerNameAsksBeforeTheLayerGoes) {
    ExpectEmptyingAsksBeforeTheLayerGoes([](TXStringGrid& grid) {
        // The clipboard is filled inside the gesture so that both rounds paste the same single
        // blank. A name of blanks counts as emptied: after Yes the cell must read "" and not " ".
        QGuiApplication::clipboard()->setText(QStringLiteral(" "));
        ClickGridCell(grid, 3, 1);
        PressKey(&grid, Qt::Key_V, Qt::ControlModifier);
    });
}

// A name copied into another row is warned about as a typed one, and kept.
TEST_F(FileEditorTyping, ALayerNamePastedIntoAnotherRowIsWarnedAboutAsATypedOne) {
    const QString file = folder.filePath(QStringLiteral("Sorvan.lay"));
    ASSERT_TRUE(TLayTable().CopyLayFileRange(langFile, file, LayLangFirstLine, LayLangLineCount));
    TFormEditLay form(file);
    ASSERT_TRUE(ActivateForTyping(form));
    TXStringGrid& grid = Grid(form, "XStringGridLay");
    // Row 2's name is read up front, since row 1 must end up with exactly this text after the
    // paste.
    const QString name = grid.Core().Cells(3, 2);
    ScriptedDialogAnswers user;
    ClickGridCell(grid, 3, 2);
    PressKey(&grid, Qt::Key_C, Qt::ControlModifier);
    ClickGridCell(grid, 3, 1);
    PressKey(&grid, Qt::Key_V, Qt::ControlModifier);
    // The warning must come from the paste alone, as no Enter is pressed after it.
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_TRUE(user.shown()[0].labels.join(u' ').contains("This layer name is already used!"));
    EXPECT_EQ(grid.Core().Cells(3, 1), name);
}

// Ctrl+Tab and Ctrl+Shift+Tab leave every grid of the three editors for
// another control of the editor, though Tab moves between their cells.
TEST_F(FileEditorTyping, CtrlTabLeavesEveryEditorsGrid) {
    const QString rtb = folder.filePath(QStringLiteral("Sorvan.rtb"));
    ASSERT_TRUE(TRtbTable().CopyRubFileRange(langFile, rtb, RubLangFirstLine, RubFixedCount));
    const QString lay = folder.filePath(QStringLiteral("Sorvan.lay"));
    ASSERT_TRUE(TLayTable().CopyLayFileRange(langFile, lay, LayLangFirstLine, LayLangLineCount));
    ScriptedDialogAnswers user;
    TFormEditRtb bands(rtb, english);
    TFormEditCod codes(folder.writeTextFile(QStringLiteral("codes.cod"), {"Group>Kerbs"}));
    TFormEditLay layers(lay);
    // The pairs point at the three forms above, which stay open together for the whole loop; the
    // band editor appears twice because it has two grids.
    const std::pair<QWidget*, const char*> grids[] = {{&bands, "XStringGridFix"},
                                                      {&bands, "XStringGridAdd"},
                                                      {&codes, "XStringGridCod"},
                                                      {&layers, "XStringGridLay"}};
    for (const auto& [form, name] : grids) {
        // Each form is made active again before its grid is tried, because keyboard focus belongs
        // to the active window.
        ASSERT_TRUE(ActivateForTyping(*form));
        TXStringGrid& grid = Grid(*form, name);
        // Both directions run on each grid, eight passes in all, and the trace names the grid and
        // the keys of a failing one.
        for (const bool next : {true, false}) {
            SCOPED_TRACE(std::string(name) + (next ? " ctrl tab" : " ctrl shift tab"));
            EXPECT_TRUE(FocusLeftGrid(grid, FocusAfterLeavingGrid(grid, next)));
        }
    }
}
