/*
 * Drives the code-file editor the way a user would: a small .cod file is written to the fixture's
 * folder, a TFormEditCod is opened on it, cells are typed into or buttons clicked, and the result
 * is read back from the grid, the group list, the form's model or the file's bytes. Child widgets
 * are looked up by object name. Dialogs are answered by a ScriptedDialogAnswers, which has to
 * exist, with its replies queued, before the action that brings the dialog up. It records what was
 * shown in order, so warnings are checked by index.
 */
#include "FrmEditCod.h"

#include "DialogAnswers.h"
#include "FctStrMessages.h"
#include "FileEditorFixture.h"
#include "FisCod.h"
#include "FisUtil.h"
#include "FormChild.h"
#include "MsgDlg.h"
#include "RecordingMessageSink.h"
#include "XStringGrid.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPoint>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

namespace {

class FrmEditCodTest : public FileEditorTest {
protected:
    // The name is fixed, so a test works with one such file at a time, and the path returned
    // serves both to open the form and to compare bytes later.
    QString codeFile(const QStringList& lines) {
        return folder.writeTextFile(QStringLiteral("codes.cod"), lines);
    }
};

// The widget is found by its object name, so renaming it in the form has to be followed here. A
// const form still gives a grid that can be changed, which is what lets the tests type into it.
TXStringGrid& CodGrid(const TFormEditCod& form) {
    return *Child<TXStringGrid>(form, "XStringGridCod");
}

QStringList ListedGroups(const TFormEditCod& form) {
    const QListWidget& list = *Child<QListWidget>(form, "ListBoxGrup");
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names.append(list.item(i)->text());
    return names;
}

// QList::value() gives an empty snapshot for an index past the end, so a dialog that never came
// yields an empty string and a failed comparison instead of an access out of range.
QString Warning(const ScriptedDialogAnswers& user, int index) {
    return user.shown().value(index).labels.join(u' ').trimmed();
}

} // namespace

// Neither entry has a Group> line above it, so both must land in one group that the editor makes
// up, and that group's line must then appear in the saved file.
TEST_F(FrmEditCodTest, EntriesWithoutAGroupAreSavedUnderTheDefaultGroup) {
    const QString file =
        codeFile({"K1=Kerb=2", "; first", "B1=Bench==blk=BENCH=1", "  ; second  "});
    TFormEditCod form(file);
    EXPECT_EQ(ListedGroups(form), QStringList{"General"}) << "language line 405";
    // The header row counts too: 1 + 2 entries = 3.
    EXPECT_EQ(CodGrid(form).Core().RowCount(), 3);
    Child<QPushButton>(form, "BtnSave")->click();
    EXPECT_EQ(form.result(), mrOk);
    // The two comments move to the top without their outer blanks, though the second stood last.
    // B1's final 1 is written with four decimals, while K1, which has no such field, is not
    // padded.
    const QStringList saved{"; first", "; second", "Group>General", "K1=Kerb=2",
                            "B1=Bench==blk=BENCH=1.0000"};
    EXPECT_EQ(FileBytes(file), TextFileBytes(saved)) << "UTF-16 LE, mark, CR LF, comments first";
    // Reading the file back with the program's own table shows that the new Group line and the
    // comments are not counted as codes. Cod() counts from 0, so Cod(1) is B1.
    TCodTable table;
    ASSERT_EQ(table.Load(file), TCodFileResult::Loaded);
    EXPECT_EQ(table.CodNr(), 2);
    EXPECT_EQ(table.Cod(1).CodDen, "BENCH");
}

TEST_F(FrmEditCodTest, GroupsInAnyCaseAreOneAndNothingIsDroppedAtSave) {
    const QString file =
        codeFile({"Group>Ape", "A1=First", "group>APE", "A2=Second", "Group>Birds", "B=Bird"});
    TFormEditCod form(file);
    EXPECT_EQ(ListedGroups(form), (QStringList{"Ape", "Birds"}));
    EXPECT_EQ(CodGrid(form).Core().RowCount(), 3) << "both entries under the first spelling";
    // Showing the other group and saving keeps every entry.
    Child<QListWidget>(form, "ListBoxGrup")->setCurrentRow(1);
    // Row 0 is the header and column 1 the code, so the grid now shows Birds. Ape's two entries
    // are no longer in the grid when Save is clicked, and the count of 3 below proves that saving
    // does not rely on the visible rows.
    EXPECT_EQ(CodGrid(form).Core().Cells(1, 1), "B");
    Child<QPushButton>(form, "BtnSave")->click();
    TCodTable table;
    table.Load(file);
    EXPECT_EQ(table.CodNr(), 3);
}

TEST_F(FrmEditCodTest, CellsRefuseEqualsAndUsedCodes) {
    TFormEditCod form(codeFile({"Group>A", "K=Kerb", "Group>B", "S=Stone"}));
    form.show();
    TXStringGrid& grid = CodGrid(form);
    TXStringGridCore& core = grid.Core();
    // Group B is shown, so the K typed next clashes with an entry the grid does not display: codes
    // must be unique across groups, not just within one.
    Child<QListWidget>(form, "ListBoxGrup")->setCurrentRow(1);
    ScriptedDialogAnswers user;
    // Focus and selection come before typing, as they would for a user. After the refusal the cell
    // must hold S again, the text it had when it was selected.
    core.FocusCell(1, 1);
    grid.OnCellSelected(1, 1);
    grid.SetEditText(1, 1, "K");
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_EQ(Warning(user, 0), QStringLiteral("This code is already used in the group „A”!"));
    EXPECT_EQ(core.Cells(1, 1), "S") << "the cell's text before";
    core.FocusCell(2, 1);
    grid.OnCellSelected(2, 1);
    grid.SetEditText(2, 1, "Stone=Rock");
    EXPECT_TRUE(Warning(user, 1).contains(u'='));
    EXPECT_EQ(core.Cells(2, 1), "Stone");
    // A new code fills an empty translated code.
    core.SetRowCount(3);
    core.FocusCell(1, 2);
    grid.OnCellSelected(1, 2);
    grid.SetEditText(1, 2, "T9");
    EXPECT_EQ(core.Cells(2, 2), "T9");
    // The typed name is brought to lower case, and naming it also fills column 6 with 1.0000,
    // although nothing was typed there.
    grid.SetEditText(4, 2, "BLK");
    EXPECT_EQ(core.Cells(4, 2), "blk");
    EXPECT_EQ(core.Cells(6, 2), "1.0000");
    // The 12 is not accepted in column 3, and as that cell was blank before, it ends up blank.
    grid.SetEditText(3, 2, "12");
    EXPECT_EQ(core.Cells(3, 2), "");
    // A group name with ">" goes back to the name it had.
    QLineEdit& name = *Child<QLineEdit>(form, "EditGrup");
    // setText() does not emit editingFinished, so the signal is emitted by hand to run the check
    // that follows a real edit.
    name.setText("B>C");
    emit name.editingFinished();
    EXPECT_EQ(name.text(), "B");
    EXPECT_EQ(ListedGroups(form), (QStringList{"A", "B"}));
}

TEST_F(FrmEditCodTest, AFailedSaveKeepsTheEditorOpenWithTheEdits) {
    const QString file = codeFile({"Group>A", "K=Kerb"});
    TFormEditCod form(file);
    form.show();
    // Putting a folder at the file's own path makes the write fail whatever rights the test runs
    // with.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file)) << "a folder where the file was";
    CodGrid(form).SetEditText(2, 1, "Kerbstone");
    RecordingMessageSink sink;
    // Asked first about what replaced the file; Yes tries the save.
    ScriptedDialogAnswers user;
    user.reply(QStringLiteral("Yes"));
    Child<QPushButton>(form, "BtnSave")->click();
    EXPECT_EQ(user.shown().size(), 1);
    EXPECT_EQ(sink.cannotSave.size(), 1);
    EXPECT_TRUE(form.isVisible());
    // Column 2 of row 1 is the cfTrad field of the first entry, so the typed text must have
    // reached the model and survived the failed save, ready for another try.
    EXPECT_EQ(form.Model().Groups[0].Entries[0][cfTrad], "Kerbstone");
}

TEST_F(FrmEditCodTest, WarningsAreCentredOnTheEditor) {
    TFormEditCod form(codeFile({"Group>A", "K=Kerb", "Group>B", "S=Stone"}));
    form.setGeometry(60, 40, 620, 420);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TXStringGrid& grid = CodGrid(form);
    Child<QListWidget>(form, "ListBoxGrup")->setCurrentRow(1);
    ScriptedDialogAnswers user;
    grid.Core().FocusCell(1, 1);
    grid.OnCellSelected(1, 1);
    grid.SetEditText(1, 1, "K");
    // The two texts are refused for different reasons, K because group A uses it and K=1 because
    // of the equals sign, so both kinds of warning have their position checked.
    grid.SetEditText(1, 1, "K=1");
    ASSERT_EQ(user.shown().size(), 2);
    const QPoint centre = form.frameGeometry().center();
    for (const DialogSnapshot& shown : user.shown()) {
        SCOPED_TRACE(shown.labels.join(u' ').toStdString());
        // One pixel of tolerance covers the rounding of QRect::center() when the form and the
        // dialog differ in odd and even sizes.
        EXPECT_NEAR(shown.bounds.center().x(), centre.x(), 1);
        EXPECT_NEAR(shown.bounds.center().y(), centre.y(), 1);
    }
}

TEST_F(FrmEditCodTest, DeletingAGroupThenCancelLeavesTheFile) {
    const QString file = codeFile({"Group>A", "K=Kerb", "Group>B", "S=Stone"});
    const QByteArray before = FileBytes(file);
    {
        TFormEditCod form(file);
        ScriptedDialogAnswers user;
        // The reply is queued before the click, because the question is asked and answered while
        // click() is still running.
        user.reply("Yes");
        Child<QToolButton>(form, "ToolButtonListaDel")->click();
        EXPECT_EQ(ListedGroups(form), QStringList{"B"});
        Child<QPushButton>(form, "BtnCancel")->click();
    }
    EXPECT_EQ(FileBytes(file), before);
}

TEST_F(FrmEditCodTest, LinesThatAreNotCodesAreNamed) {
    // Created before the form, so that a warning is caught whenever it comes, be it while loading
    // or on the first activation.
    ScriptedDialogAnswers user;
    TFormEditCod form(codeFile({"Group>A", "K=Kerb", "just text", "\x01\x02"}));
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Lets work that was queued by the activation run before the dialogs are counted.
    QApplication::processEvents();
    // Two lines are bad, yet one dialog must name them together. Lines count from 1 and include
    // the group line, which makes "just text" number 3. Only the start of the text is compared, so
    // the way the control characters are displayed is left open.
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_TRUE(Warning(user, 0).startsWith(
        "These lines of the file are not codes and are left out:\n3: just text"))
        << Warning(user, 0).toStdString();
}

// A file that cannot be read is named as one that cannot be opened, not as
// lines that are not codes.
TEST_F(FrmEditCodTest, AFileThatCannotBeReadIsNamedAsSuch) {
    ScriptedDialogAnswers user;
    TFormEditCod form(UnreadableFile);
    form.show();
    // Polls the event loop until a dialog has been recorded, so the test does not depend on the
    // moment at which the form reports the failure.
    ASSERT_TRUE(QTest::qWaitFor([&user] { return !user.shown().isEmpty(); }));
    ASSERT_EQ(user.shown().size(), 1);
    // The comparison stops at the opening bracket, because the reason that follows is not fixed
    // here.
    EXPECT_TRUE(Warning(user, 0).startsWith(
        FillPlaceholder(QStringLiteral("The file „...” could not be read ("), UnreadableFile)))
        << Warning(user, 0).toStdString();
}

TEST_F(FrmEditCodTest, Screenshot) {
    // Short lines such as W=Wall=2 stand beside full ones and one with an empty fourth field,
    // K1=Kerb=2==KERB, so the sample covers filled and blank cells.
    TFormEditCod form(codeFile({"; Codes of the site survey", "Group>Roads", "AX=Axis=1",
                                "K1=Kerb=2==KERB", "B1=Bench==blk=BENCH=1", "Group>Trees",
                                "T1=Tree=3=blk=TREE=0.5", "H1=Hedge=4=lin=HEDGE=0.25",
                                "Group>Buildings", "W=Wall=2", "C=Corner=2=info=CORNER=1"}));
    Screenshot(form, QStringLiteral("code-editor.png"));
}

// The images follow the form's density, lower as well as higher.
TEST_F(FrmEditCodTest, ImagesFollowTheDensity) {
    TFormEditCod form(codeFile({QStringLiteral("Group>Trees"), QStringLiteral("T1=Oak")}));
    ExpectImagesAtDensity(form, {"ToolButtonListaAdd", "ToolButtonTabelDel"}, true, 96);
    // The densities rise to 192 and then drop to 120, so images that were replaced only when
    // growing would fail the last turn.
    for (const int ppi : {144, 192, 120}) {
        form.ChangeDensity(ppi);
        EXPECT_EQ(form.pixelsPerInch(), ppi);
        ExpectImagesAtDensity(
            form, {"ToolButtonListaAdd", "ToolButtonListaMoveDown", "ToolButtonTabelDel"}, true,
            ppi);
    }
}

// Once the form is active, the grid side shows the group's codes over the
// rest of the width.
TEST_F(FrmEditCodTest, GridPanelFillsTheFormFromTheFirstActivation) {
    TFormEditCod form(codeFile({QStringLiteral("Group>Trees"), QStringLiteral("T1=Oak")}));
    QWidget& panel = *Child<QWidget>(form, "PanelGrid");
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QApplication::processEvents();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(form.transparentColor());
    // QRect::right() is left + width - 1, so a panel that reaches the splitter's edge ends at
    // width() - 1.
    EXPECT_EQ(panel.geometry().right(), Child<QSplitter>(form, "SplitterMid")->width() - 1)
        << "the grid takes the rest of the width";
    EXPECT_EQ(CodGrid(form).Core().Cells(1, 1), "T1");
}

// A missing code file is named in the question, and on Yes it is made empty:
// no byte at all, so that a later reader takes it as any empty file.
TEST_F(FrmEditCodTest, AMissingFileIsNamedAndMadeEmpty) {
    const QString file = folder.filePath(QStringLiteral("new.cod"));
    // No has to come first: once Yes has made the file, it is no longer missing. The second turn
    // also relies on No having left nothing behind, since the question must come up again.
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        ScriptedDialogAnswers user;
        user.reply(QString::fromLatin1(answer));
        ShowEditCod(nullptr, file);
        ASSERT_GE(user.shown().size(), 1);
        EXPECT_TRUE(Warning(user, 0).contains(file)) << Warning(user, 0).toStdString();
        // The dots are the placeholder in the message, so finding them would mean the path had not
        // been filled in.
        EXPECT_FALSE(Warning(user, 0).contains(QStringLiteral("...")));
    }
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(FileBytes(file), QByteArray());
}

// Enter in the group name ends that edit (the group is renamed) and leaves the
// editor open with nothing saved.
TEST_F(FrmEditCodTest, EnterInTheGroupNameEndsOnlyThatEdit) {
    const QString file = codeFile({"Group>Ape", "A1=First"});
    const QByteArray before = FileBytes(file);
    TFormEditCod form(file);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* name = Child<QLineEdit>(form, "EditGrup");
    name->setFocus();
    // With the old name selected, the typed letters replace Ape instead of being added to it.
    name->selectAll();
    QTest::keyClicks(name, "Birds");
    // Return in a dialog can also press its default button, which here might save and close. The
    // three checks below tell a finished rename from such a save.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible()) << "the editor stays open";
    EXPECT_EQ(ListedGroups(form), QStringList{"Birds"});
    EXPECT_EQ(FileBytes(file), before) << "nothing saved";
}
