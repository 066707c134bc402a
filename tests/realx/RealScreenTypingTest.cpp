// Every editable grid of the program worked through the X server as a user
// works it: the pointer clicks a cell and the keyboard types (xdotool), the
// form saves, the file is read back. The find and replace dialogs and an input
// box show their controls whole once the window manager framed them.
#include "CfgFormFixture.h"
#include "ComboCellEditor.h"
#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "FileEditorFixture.h"
#include "FisCod.h"
#include "FormChild.h"
#include "FormFindReplace.h"
#include "FrmCfgProf.h"
#include "FrmDrawPct.h"
#include "FrmEditCod.h"
#include "FrmEditLay.h"
#include "FrmEditRtb.h"
#include "GridTyping.h"
#include "LangSetup.h"
#include "MsgDlg.h"
#include "ProfCfgFile.h"
#include "ProgramRun.h"
#include "TempProgramFolder.h"
#include "TextFileTestSupport.h"
#include "XStringGrid.h"

#include <core/CfgBandGrid.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

void Settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits until the window is framed, placed and (when asked) active.
bool WaitUntilActive(QWidget& window, bool active = true) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 15000) {
        Settle(50);
        if (window.isVisible() && window.frameGeometry() != window.geometry() &&
            (!active || window.isActiveWindow())) {
            Settle(200);
            return true;
        }
    }
    return false;
}

// The user at the X server: pointer and keyboard through xdotool. The events
// reach the program through the server and are handled while the test waits.
class XUser {
public:
    static bool Available() { return !QStandardPaths::findExecutable("xdotool").isEmpty(); }

    // A left click on the centre of a data cell.
    void click(TXStringGrid& grid, int col, int row) {
        // The grid in view on a scrolling page, the cell in view in the grid.
        for (QWidget* parent = grid.parentWidget(); parent; parent = parent->parentWidget())
            if (auto* page = qobject_cast<QScrollArea*>(parent))
                page->ensureWidgetVisible(&grid);
        grid.MakeCellVisible(col, row);
        Settle(50);
        clickAt(grid.viewport(), grid.CellRect(col, row).center());
    }
    void clickAt(QWidget* widget, QPoint local) {
        moveTo(widget, local);
        run({"click", "1"});
    }
    // One wheel step down with the pointer over the widget's point.
    void wheelDownAt(QWidget* widget, QPoint local) {
        moveTo(widget, local);
        run({"click", "5"});
    }
    // Characters typed one by one.
    void type(const QString& text) { run({"type", "--delay", "15", text}); }
    // Keys by their X names ("Return", "ctrl+a", "Tab").
    void key(const QString& keys) { run({"key", "--delay", "15", keys}); }

private:
    static void moveTo(QWidget* widget, QPoint local) {
        const QPoint global = widget->mapToGlobal(local);
        const qreal ratio = widget->devicePixelRatioF();
        run({"mousemove", "--sync", QString::number(qRound(global.x() * ratio)),
             QString::number(qRound(global.y() * ratio))});
    }
    static void run(const QStringList& arguments) {
        EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0)
            << arguments.join(u' ').toStdString();
        Settle(60);
    }
};

// Click, type, Enter.
void TypeIntoCell(XUser& user, TXStringGrid& grid, int col, int row, const QString& text) {
    user.click(grid, col, row);
    user.type(text);
    user.key(QStringLiteral("Return"));
}

// The visible child widgets of the window that stick out of its client area.
QStringList OutsideTheWindow(const QWidget& window) {
    QStringList outside;
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&window) || child->isWindow() || child->objectName().isEmpty())
            continue;
        const QRect inWindow(child->mapTo(&window, QPoint(0, 0)), child->size());
        if (!window.rect().contains(inWindow))
            outside << child->objectName();
    }
    return outside;
}

class RealScreenTyping : public FileEditorTest {
protected:
    void SetUp() override {
        if (!XUser::Available())
            GTEST_SKIP() << "xdotool is not installed";
        FileEditorTest::SetUp();
    }
    XUser user;
};

using RealScreenTypingOptions = CfgFormFixture;

// The point drawing form's folder: configuration, settings, English texts.
class RealScreenTypingPoints : public ::testing::Test {
protected:
    RealScreenTypingPoints() {
        TProgramFiles& files = ProgramRun().files;
        files.programFolder = folder.path() + u'/';
        files.configFile = folder.filePath(QStringLiteral("Sorvan.cfg"));
        files.settingsFile = folder.filePath(QStringLiteral("Sorvan.ini"));
        files.tempExchangeFile = folder.filePath(QStringLiteral("Sorvan.$$$"));
        ProgLangFile().LoadLangFromFile(CopyEnglishLangFile(folder.path()));
        TProfCfgFile().WriteCfgToFile(files.configFile);
        if (!DataModuleSRN())
            CreateDataModuleSRN();
    }
    ~RealScreenTypingPoints() override {
        form.reset();
        ProgLangFile().Clear();
        ProgramRun() = TProgramRun();
    }
    void SetUp() override {
        if (!XUser::Available())
            GTEST_SKIP() << "xdotool is not installed";
    }
    // The form on no point file, shown and active; its points grid.
    TXStringGrid* ShowForm() {
        ProgramRun().modeFile.clear();
        form = std::make_unique<TFormDrawPct>();
        form->show();
        return WaitUntilActive(*form) ? Child<TXStringGrid>(*form, "XStringGridCoo") : nullptr;
    }
    TempProgramFolder folder;
    ScriptedDialogAnswers answers;
    XUser user;
    std::unique_ptr<TFormDrawPct> form;
};

} // namespace

TEST_F(RealScreenTyping, BandTableEditorTakesTheFirstKeyAndFindLeavesNoEditOpen) {
    const QString file = folder.filePath(QStringLiteral("Sorvan.rtb"));
    ASSERT_TRUE(TRtbTable().CopyRubFileRange(langFile, file, RubLangFirstLine, RubFixedCount));
    ScriptedDialogAnswers answers;
    TFormEditRtb form(file, english);
    form.show();
    ASSERT_TRUE(WaitUntilActive(form));
    TXStringGrid& fixed = *Child<TXStringGrid>(form, "XStringGridFix");
    TXStringGrid& added = *Child<TXStringGrid>(form, "XStringGridAdd");
    TypeIntoCell(user, added, 1, 1, QStringLiteral("Kerb levels"));
    TypeIntoCell(user, fixed, 2, 3, QStringLiteral("Abc"));
    EXPECT_EQ(added.Core().Cells(1, 1), "Kerb levels");
    EXPECT_EQ(fixed.Core().Cells(2, 3), "Abc");

    // Find and Replace show their controls whole; closing them leaves the
    // found cell out of its edit.
    for (const char* keys : {"ctrl+f", "ctrl+h"}) {
        SCOPED_TRACE(keys);
        user.click(added, 1, 1);
        user.key(QString::fromLatin1(keys));
        TFormFindReplace* dialog = FormFindReplace();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(WaitUntilActive(*dialog, false));
        EXPECT_EQ(OutsideTheWindow(*dialog), QStringList());
        for (QWidget* control : {static_cast<QWidget*>(dialog->CheckBoxInSelection),
                                 static_cast<QWidget*>(dialog->ButtonCancel)})
            EXPECT_TRUE(control->isVisibleTo(dialog) &&
                        dialog->rect().contains(QRect(control->pos(), control->size())))
                << control->objectName().toStdString();
        user.type(QStringLiteral("levels"));
        user.key(QStringLiteral("Return"));
        user.key(QStringLiteral("Escape"));
        Settle(300);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(added.EditorMode()) << "the found cell is no longer edited";
    }
    Child<QPushButton>(form, "ButtonSave")->click();
    ExpectTypedBandsSaved(file);
}

TEST_F(RealScreenTyping, CodeEditorTakesCodesWithTabBetweenTheCells) {
    const QString file = folder.writeTextFile(QStringLiteral("codes.cod"), {"Group>Kerbs"});
    ScriptedDialogAnswers answers;
    TFormEditCod form(file);
    form.show();
    ASSERT_TRUE(WaitUntilActive(form));
    TXStringGrid& grid = *Child<TXStringGrid>(form, "XStringGridCod");
    user.click(grid, 1, 1);
    user.type(QStringLiteral("K7"));
    user.key(QStringLiteral("Tab"));
    user.type(QStringLiteral("Kerb stone"));
    user.key(QStringLiteral("Return"));
    EXPECT_EQ(answers.shown().size(), 0);
    Child<QPushButton>(form, "BtnSave")->click();
    TCodTable table;
    ASSERT_EQ(table.Load(file), TCodFileResult::Loaded);
    ASSERT_EQ(table.CodNr(), 1);
    EXPECT_EQ(table.Cod(0).CodCod, "K7");
    EXPECT_EQ(table.Cod(0).CodTrad, "Kerb stone");
}

TEST_F(RealScreenTyping, LayerEditorKeysChangeOnlyThePickedCell) {
    const QString file = folder.filePath(QStringLiteral("Sorvan.lay"));
    ASSERT_TRUE(TLayTable().CopyLayFileRange(langFile, file, LayLangFirstLine, LayLangLineCount));
    TLayTable shipped;
    ASSERT_TRUE(shipped.LoadLayFile(file));
    ScriptedDialogAnswers answers;
    TFormEditLay form(file);
    form.show();
    ASSERT_TRUE(WaitUntilActive(form));
    TXStringGrid& grid = *Child<TXStringGrid>(form, "XStringGridLay");
    const QStringList plotted = ColumnTexts(grid.Core(), 6);
    user.click(grid, 3, 1);
    user.key(QStringLiteral("ctrl+a"));
    user.key(QStringLiteral("BackSpace"));
    user.key(QStringLiteral("Return"));
    EXPECT_EQ(grid.Core().Row(), 1);
    EXPECT_EQ(ColumnTexts(grid.Core(), 6), plotted);
    user.click(grid, 3, grid.Core().RowCount() - 1);
    user.key(QStringLiteral("Down"));
    user.type(QStringLiteral("KERBS"));
    user.key(QStringLiteral("Return"));
    // A name copied into another row is warned about as a typed one.
    const qsizetype shown = answers.shown().size();
    user.click(grid, 3, 2);
    user.key(QStringLiteral("ctrl+c"));
    user.click(grid, 3, 3);
    user.key(QStringLiteral("ctrl+v"));
    EXPECT_EQ(grid.Core().Cells(3, 3), grid.Core().Cells(3, 2));
    ASSERT_EQ(answers.shown().size(), shown + 1);
    EXPECT_TRUE(
        answers.shown().back().labels.join(u' ').contains("This layer name is already used!"));
    Child<QPushButton>(form, "BtnSave")->click();
    TLayTable saved;
    ASSERT_TRUE(saved.LoadLayFile(file));
    ASSERT_EQ(saved.Lst.size(), shipped.Lst.size() + 1);
    EXPECT_EQ(saved.Lst.back().Nume, "KERBS");
    for (int i = 0; i < shipped.Lst.size(); ++i)
        EXPECT_EQ(saved.Lst[i].PrnOnOff, shipped.Lst[i].PrnOnOff) << i;
}

// An input box shows its prompt, edit and buttons whole.
TEST_F(RealScreenTyping, AnInputBoxShowsItsButtonsWhole) {
    QStringList outside{QStringLiteral("not looked at")};
    // Looked for once the dialog's own loop runs.
    QTimer::singleShot(500, [&] {
        QWidget* box = nullptr;
        QElapsedTimer timer;
        timer.start();
        while (!box && timer.elapsed() < 10000) {
            Settle(50);
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && window->findChild<QPushButton*>(QStringLiteral("OK")))
                    box = window;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(WaitUntilActive(*box));
        outside = OutsideTheWindow(*box);
        user.key(QStringLiteral("Escape"));
    });
    QString value = QStringLiteral("12");
    EXPECT_FALSE(InputQueryDlg(nullptr, QStringLiteral("Renumbering"),
                               QStringLiteral("The first number:"), value, 0, 0));
    EXPECT_EQ(outside, QStringList());
}

TEST_F(RealScreenTypingOptions, JoinAndBandGridsTakeWhatIsTyped) {
    if (!XUser::Available())
        GTEST_SKIP() << "xdotool is not installed";
    XUser user;
    folder.writeFile(QStringLiteral("pct.dwg"), "block");
    writeConfiguration(
        [](TProfCfgFile& cfg) { cfg.CfgRub.LstRubPT = QStringLiteral("10,2.5,0.9,1.5,0.85,1;"); });
    TFormCfgProf form;
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(WaitUntilActive(form));
    setText(form, "EditDenBlocPct", QStringLiteral("pct"));
    form.SelectPage(0);
    Settle(200);
    auto* join = Child<TXStringGrid>(form, "XStringGridLstMJoin");
    TypeIntoCell(user, *join, 1, 1, QStringLiteral("BR"));
    EXPECT_EQ(join->Core().Cells(1, 1), "BR");
    // With the focus in another field, "+" and the keys typed next.
    auto* scale = Child<QWidget>(form, "EditRealScPlan");
    user.clickAt(scale, scale->rect().center());
    auto* add = Child<QWidget>(form, "ToolButtonLstMJoin_Add");
    user.clickAt(add, add->rect().center());
    user.type(QStringLiteral("CR"));
    user.key(QStringLiteral("Tab"));
    EXPECT_TRUE(join->isAncestorOf(QApplication::focusWidget()) || join->hasFocus());
    user.key(QStringLiteral("Return"));
    EXPECT_EQ(join->Core().Cells(1, 1), "CR");
    form.SelectPage(2);
    Settle(200);
    auto* bands = Child<TXStringGrid>(form, "XStringGridPT_SelRub");
    TypeIntoCell(user, *bands, BandColHeight, 1, QStringLiteral("12.5"));
    Child<QPushButton>(form, "ButtonOK")->click();
    ASSERT_EQ(form.result(), mrOk);
    ExpectTypedJoinAndBandSaved();
}

// The wheel over a combo box scrolls the page, with the keys on the category
// buttons as the form opens or on the page, and leaves the combo's value.
TEST_F(RealScreenTypingOptions, TheWheelOverAnUnfocusedComboScrollsThePage) {
    if (!XUser::Available())
        GTEST_SKIP() << "xdotool is not installed";
    XUser user;
    TFormCfgProf form;
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(WaitUntilActive(form));
    form.SelectPage(1);
    Settle(200);
    QScrollArea* page = form.CurrentScrollBox();
    auto* combo = Child<QComboBox>(form, "ComboBoxPL_CapTabLimba");
    for (QWidget* focused :
         {Child<QWidget>(form, "CategoryButtonsOptItem1"), static_cast<QWidget*>(page)}) {
        SCOPED_TRACE(focused->objectName().toStdString());
        page->ensureWidgetVisible(combo);
        focused->setFocus(Qt::MouseFocusReason);
        const int shown = page->verticalScrollBar()->value();
        const int language = combo->currentIndex();
        ASSERT_LT(shown, page->verticalScrollBar()->maximum());
        user.wheelDownAt(combo, combo->rect().center());
        Settle(200);
        EXPECT_EQ(combo->currentIndex(), language);
        EXPECT_GT(page->verticalScrollBar()->value(), shown);
        EXPECT_FALSE(combo->hasFocus());
    }
}

// A band chosen by typing its first letters and Enter after "+": the row takes
// the band with the initial sizes, whatever items start with the same letter.
TEST_F(RealScreenTypingOptions, ABandTypedByItsFirstLettersFillsItsRow) {
    if (!XUser::Available())
        GTEST_SKIP() << "xdotool is not installed";
    XUser user;
    folder.writeFile(QStringLiteral("Sorvan.rtb"),
                     TextFileBytes({QStringLiteral("Cote;Levels;1"),
                                    QStringLiteral("Cumulate;Cumulative distances;1"),
                                    QStringLiteral("Chilometraj;Chainage;1")},
                                   platform::TextEncoding::Utf16LE));
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgRub.LstRubPL1 = QStringLiteral("10.0,2.5,0.85,1.5,0.85,0;");
        cfg.CfgRub.LstRubPL2.clear();
    });
    TFormCfgProf form;
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(WaitUntilActive(form));
    form.SelectPage(1);
    Settle(200);
    // An item after another of its first letter, and the fewest first letters
    // that name it alone.
    const QStringList& items = Child<TComboCellEditor>(form, "ComboCellEditorPL1")->Items();
    const auto namedBy = [&](qsizetype i, qsizetype count) {
        for (qsizetype other = 0; other < items.size(); ++other)
            if (other != i && items[other].startsWith(items[i].left(count), Qt::CaseInsensitive))
                return false;
        return true;
    };
    const auto afterItsLetter = [&](qsizetype i) {
        for (qsizetype earlier = 0; earlier < i; ++earlier)
            if (items[earlier].startsWith(items[i].left(1), Qt::CaseInsensitive))
                return true;
        return false;
    };
    qsizetype item = 0;
    qsizetype letters = 0;
    for (; item < items.size(); ++item) {
        if (items[item].isEmpty() || !items[item].at(0).isLetter() || !afterItsLetter(item))
            continue;
        letters = 2;
        while (letters <= items[item].size() && !namedBy(item, letters))
            ++letters;
        if (letters <= items[item].size())
            break;
    }
    ASSERT_LT(item, items.size());
    auto* add = Child<QWidget>(form, "ToolButtonPL_SelRubAdd");
    form.CurrentScrollBox()->ensureWidgetVisible(add);
    user.clickAt(add, add->rect().center());
    auto* bands = Child<TXStringGrid>(form, "XStringGridPL_SelRub");
    ASSERT_EQ(bands->Core().RowCount(), 3);
    const int row = bands->Core().Row();
    user.type(items[item].left(letters));
    user.key(QStringLiteral("Return"));
    EXPECT_EQ(bands->Core().Cells(BandColName, row), items[item]);
    EXPECT_EQ(bands->Core().Objects(BandColName, row), item + 1);
    EXPECT_EQ(bands->Core().Cells(BandColHeight, row), QStringLiteral("10.0"));
    EXPECT_EQ(bands->Core().Cells(BandColDataWidth, row), QStringLiteral("0.85"));
}

TEST_F(RealScreenTypingPoints, APointTypedIntoTheGridIsDrawn) {
    TXStringGrid* points = ShowForm();
    ASSERT_NE(points, nullptr);
    user.click(*points, 1, 1);
    for (const char* cell : {"7", "100.5", "200.25", "10.75"}) {
        user.type(QString::fromLatin1(cell));
        user.key(QStringLiteral("Tab"));
    }
    user.type(QStringLiteral("K1"));
    user.key(QStringLiteral("Return"));
    EXPECT_EQ(points->Core().Cells(1, 1), "7");
    EXPECT_EQ(points->Core().Cells(3, 1).toDouble(), 200.25);
    EXPECT_EQ(points->Core().Cells(5, 1), "K1");
    QSignalSpy ended(form.get(), &TFormDrawPct::RunEnded);
    Child<QPushButton>(*form, "ButtonDraw")->click();
    ASSERT_TRUE(ended.wait(20000));
    const QString written = Utf16LeFileText(ProgramRun().files.tempExchangeFile);
    EXPECT_TRUE(written.startsWith(QStringLiteral("7|100.500|200.250|10.750|K1|")))
        << written.toStdString();
}

// Tab at the last cell adds a row after a point typed into the last row; Tab
// through that new row, left empty, leaves the grid at its last cell for the
// next control, adding no other row.
TEST_F(RealScreenTypingPoints, TabFromAnEmptyLastRowLeavesTheGrid) {
    TXStringGrid* points = ShowForm();
    ASSERT_NE(points, nullptr);
    const int last = points->Core().RowCount() - 1;
    user.click(*points, 1, last);
    for (const char* cell : {"7", "100.5", "200.25", "10.75", "K1"}) {
        user.type(QString::fromLatin1(cell));
        user.key(QStringLiteral("Tab"));
    }
    ASSERT_EQ(points->Core().RowCount(), last + 2);
    EXPECT_EQ(points->Core().Row(), last + 1);
    for (int cell = 1; cell <= 5; ++cell)
        user.key(QStringLiteral("Tab"));
    EXPECT_EQ(points->Core().RowCount(), last + 2);
    const QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_FALSE(focus == points || points->isAncestorOf(focus)) << "the focus stayed in the grid";
    EXPECT_EQ(points->Core().Cells(5, last), "K1");
}
