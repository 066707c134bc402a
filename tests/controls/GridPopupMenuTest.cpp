/*
 * Tests the popup menu that a data module keeps for grids of points. The fixture owns a module, a
 * grid and fakes for the clipboard and text measuring. Bind hands the grid to the module, which
 * sets the enabled states of its shared items and copies the menu into an empty owner menu. The
 * tests then trigger items or send keys and look at cells, clipboard, service calls or dialogs.
 * Office settings and the service table are global: a test sets what decides an enabled state
 * before it binds, and TearDown puts both back.
 */
#include "GridTestSupport.h"
#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "FisLmb.h"
#include "FormFindReplace.h"
#include "GridColumns.h"
#include "GridWordExport.h"
#include "LangSharedTexts.h"
#include "MenuCopy.h"
#include "OfficeExportSettings.h"
#include "PointsGridServices.h"
#include "ProgrBarProc.h"
#include "RecordingPorts.h"
#include "TextFileTestSupport.h"
#include "XStringGrid.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What a form passes when it binds its grid.
struct TBinding {
    QMenu* Owner = nullptr;
    TCoordType CoordType = ctNEH;
    // One entry per grid column, so four for the fixture's grid; the service test checks that four
    // arrive.
    QList<int> ColumnsZec{0, 3, 3, 3};
    // The indexes count the fixed column 0, so the defaults renumber the first data column and
    // switch the second with the third.
    int IdxColRenum = 1;
    int InvIdxCol1 = 2;
    int InvIdxCol2 = 3;
    bool ForceUseClear = false;
    bool ForceUseInvCol = false;
};

// The lines the menu's log category writes while the object lives.
class TLogCapture {
public:
    TLogCapture() {
        // The list is static and outlives the object, so lines of an earlier capture would
        // otherwise be counted in this one.
        Lines().clear();
        // Qt takes a plain function pointer here, so the lambda can capture nothing and goes
        // through the static Lines(). It stores messages of any type and category and passes none
        // on.
        FPrevious = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                              const QString& Message) { Lines().append(Message); });
    }
    ~TLogCapture() { qInstallMessageHandler(FPrevious); }
    // A copy would put the previous handler back a second time, perhaps while a newer capture is
    // active.
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;
    static QStringList& Lines() {
        static QStringList Captured;
        return Captured;
    }

private:
    QtMessageHandler FPrevious;
};

class GridPopupMenu : public ::testing::Test {
public:
    void SetUp() override {
        // Saved before the lines below fix a known start: a spreadsheet program but no word
        // processor, whatever the machine has.
        FSavedOffice = OfficeExportSettings();
        OfficeExportSettings().ExcelInstalled = true;
        OfficeExportSettings().WordInstalled = false;
        // A fresh grid drops the cells, locks and options of the case before, since the table test
        // runs SetUp repeatedly.
        Grid = std::make_unique<TXStringGrid>();
        Grid->resize(400, 200);
        Grid->SetOptions(Grid->Options() | goEditing);
        Grid->Core().SetMeasurer(Measurer);
        Grid->Core().SetClipboardPort(&Clipboard);
        // Column 0 and row 0 are fixed, which leaves indexes 1 to 3 for data in both directions.
        Grid->Core().SetColCount(4);
        Grid->Core().SetRowCount(4);
        // Text on the clipboard lets Paste start enabled.
        Clipboard.Held = QStringLiteral("pasted");
    }
    void TearDown() override {
        OfficeExportSettings() = FSavedOffice;
        // Tests put lambdas into this table that refer to their own local variables, so they must
        // not stay there after the test.
        PointsGridServices() = BuiltPointsGridServices();
    }

    void Fill() { FillRows(Grid->Core(), {{"P1", "10.5", "20.5"}, {"P2", "11", "21"}}); }

    // A null AGrid means the fixture's grid, so binding no grid takes WithGrid = false. After Grid
    // has been reset, the default passes null too.
    void Bind(const TBinding& B = {}, TXStringGrid* AGrid = nullptr, bool WithGrid = true) {
        Module.SetGridMenuItems(nullptr, B.Owner, WithGrid ? (AGrid ? AGrid : Grid.get()) : nullptr,
                                &Bar, "RO-Stereo70", "(N,E,H)", B.CoordType, cd3D, B.ColumnsZec,
                                puMeter, false, false, false, true, true, true, B.IdxColRenum,
                                B.InvIdxCol1, B.InvIdxCol2, B.ForceUseClear, B.ForceUseInvCol,
                                false);
    }

    // "1" or "0" per item, in menu order: Load, Add, Save, XL, WD, Find,
    // FindNext, Replace, Renum, Inv, AutoFit, its two fits, Resize, Insert,
    // Cut, Copy, Paste, Delete, Select all.
    QString Enabled() const {
        // Reads the module's shared items, not the owner's copies. Character 5, for instance, is
        // ExportToWD1 and character 18 is Paste1.
        QString States;
        for (const QAction* Item : {Module.Loadfromfile1,
                                    Module.Addfromfile1,
                                    Module.Savetofile1,
                                    Module.ExportToXL1,
                                    Module.ExportToWD1,
                                    Module.Find1,
                                    Module.FindNext1,
                                    Module.Replace1,
                                    Module.RenumPoints1,
                                    Module.InvColumns1,
                                    Module.AutoFit1,
                                    Module.AutoFitToContents1,
                                    Module.AutoFitToWindow1,
                                    Module.Resize1,
                                    Module.InsertRow1,
                                    Module.Cut1,
                                    Module.Copy1,
                                    Module.Paste1,
                                    Module.Delete1,
                                    Module.Selectall1})
            States += Item->isEnabled() ? u'1' : u'0';
        return States;
    }

    // The item of that name in the owner menu (or its sub-menus).
    static QAction* ItemOf(QMenu& Menu, const QString& Name) {
        // Goes depth first and tests an item before its sub-menu. The callers use the result
        // without a null check, so the name they pass must exist in the menu.
        for (QAction* Item : Menu.actions()) {
            if (Item->objectName() == Name)
                return Item;
            if (Item->menu())
                if (QAction* Found = ItemOf(*Item->menu(), Name))
                    return Found;
        }
        return nullptr;
    }

    InstalledRecordingPorts Ports;
    TFixedAdvanceMeasurer Measurer{7};
    TFakeClipboard Clipboard;
    TProgressBarProc Bar;
    TDataModuleSRN Module;
    // Declared after the clipboard, measurer and module, so it is destroyed before them and its
    // core does not outlive the fakes it was given.
    std::unique_ptr<TXStringGrid> Grid;

private:
    TOfficeExportSettings FSavedOffice;
};

TEST_F(GridPopupMenu, EnablingFollowsTheGridState) {
    struct TCase {
        const char* Name;
        // Runs before Bind, where the enabled states are worked out, and may change the fixture as
        // well as the arguments.
        std::function<void(GridPopupMenu&, TBinding&)> Setup;
        const char* Expected;
    };
    // Read each expected text against the filled case, where only character 5 is off for lack of a
    // word processor. In the empty case characters 3 to 10 are off: there is nothing to save,
    // export, search, renumber or switch.
    const TCase Cases[] = {
        {"empty and editable", [](GridPopupMenu&, TBinding&) {}, "11000000001111111111"},
        {"filled and editable", [](GridPopupMenu& T, TBinding&) { T.Fill(); },
         "11110111111111111111"},
        {"read-only",
         [](GridPopupMenu& T, TBinding&) {
             T.Fill();
             // Without goEditing the items for loading, adding, replacing, renumbering, switching,
             // resizing and inserting go off. Saving, finding, the fits and the clipboard items
             // stay on.
             T.Grid->SetOptions(T.Grid->Options() & ~goEditing);
         },
         "00110110001110011111"},
        {"read-only, switch forced",
         [](GridPopupMenu& T, TBinding& B) {
             T.Fill();
             T.Grid->SetOptions(T.Grid->Options() & ~goEditing);
             // Brings back character 10, the column switch, and nothing else.
             B.ForceUseInvCol = true;
         },
         "00110110011110011111"},
        {"renumbering the numbering column",
         [](GridPopupMenu& T, TBinding&) {
             T.Fill();
             // Column 1 is also the default IdxColRenum, so character 9, the renumbering, goes
             // off.
             T.Grid->Core().SetNumberingForCol(1);
         },
         "11110111011111111111"},
        {"renumbering a fixed column",
         [](GridPopupMenu& T, TBinding& B) {
             T.Fill();
             B.IdxColRenum = 0;
         },
         "11110111011111111111"},
        {"renumbering past the last column",
         [](GridPopupMenu& T, TBinding& B) {
             T.Fill();
             // The four columns have the indexes 0 to 3, so 4 is the first one outside. Index 0 in
             // the case before exists but is fixed; both turn renumbering off.
             B.IdxColRenum = 4;
         },
         "11110111011111111111"},
        {"equal swap columns",
         [](GridPopupMenu& T, TBinding& B) {
             T.Fill();
             // InvIdxCol1 is 2 by default, so both sides of the switch name the same column and
             // character 10 goes off.
             B.InvIdxCol2 = 2;
         },
         "11110111101111111111"},
        {"swap column outside",
         [](GridPopupMenu& T, TBinding& B) {
             T.Fill();
             B.InvIdxCol1 = -3;
         },
         "11110111101111111111"},
        {"ctXYZ without force",
         [](GridPopupMenu& T, TBinding& B) {
             T.Fill();
             B.CoordType = ctXYZ;
         },
         "11110111101111111111"},
        {"ctXYZ with force",
         [](GridPopupMenu& T, TBinding& B) {
             T.Fill();
             B.CoordType = ctXYZ;
             // The force flag outweighs the coordinate type, so the result equals the plain filled
             // case.
             B.ForceUseInvCol = true;
         },
         "11110111111111111111"},
        {"no spreadsheet program, a word processor",
         [](GridPopupMenu& T, TBinding&) {
             T.Fill();
             OfficeExportSettings().ExcelInstalled = false;
             // Reversing the two settings reverses characters 4 and 5.
             OfficeExportSettings().WordInstalled = true;
         },
         "11101111111111111111"},
        {"every data column locked",
         [](GridPopupMenu& T, TBinding&) {
             T.Fill();
             // The fixed column 0 is left out. With the three data columns locked, Cut, Paste and
             // Delete (characters 16, 18 and 19) go off, while Copy stays on.
             for (int Col = 1; Col < 4; ++Col)
                 T.Grid->Core().Columns().Items(Col).SetLockedForChanges(true);
         },
         "11110111111111101001"},
        {"every data column locked, clearing forced",
         [](GridPopupMenu& T, TBinding& B) {
             T.Fill();
             for (int Col = 1; Col < 4; ++Col)
                 T.Grid->Core().Columns().Items(Col).SetLockedForChanges(true);
             // Cut and Delete come back with this flag, but Paste stays off.
             B.ForceUseClear = true;
         },
         "11110111111111111011"},
        {"empty clipboard",
         [](GridPopupMenu& T, TBinding&) {
             T.Fill();
             T.Clipboard.Held.clear();
         },
         "11110111111111111011"},
        {"empty decimals",
         [](GridPopupMenu& T, TBinding& B) {
             T.Fill();
             // The enabled states do not depend on the list of decimals, so an empty one changes
             // nothing.
             B.ColumnsZec.clear();
         },
         "11110111111111111111"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // GoogleTest has already run SetUp once. TearDown must come first to put the real office
        // settings back; SetUp alone would save the values of the last case as the ones to
        // restore.
        TearDown();
        SetUp();
        TBinding Binding;
        Case.Setup(*this, Binding);
        Bind(Binding);
        EXPECT_EQ(Enabled(), QString::fromLatin1(Case.Expected));
    }
}

TEST_F(GridPopupMenu, HiddenFileItemsAreDisabledAndCopiesKeepTheirOwn) {
    QMenu Owner;
    Fill();
    // This binding must come before the hiding, so that the copies are made while the items are
    // still visible.
    Bind({.Owner = &Owner});
    Module.SetVisibleCoordToFile(false);
    Bind({.Owner = &Owner});
    for (QAction* Item :
         {Module.Loadfromfile1, Module.Addfromfile1, Module.Savetofile1, Module.NG1}) {
        SCOPED_TRACE(Item->objectName().toStdString());
        EXPECT_FALSE(Item->isVisible());
        EXPECT_TRUE(ItemOf(Owner, Item->objectName())->isVisible());
    }
    // Characters 1 to 3 are off with the hidden items, and character 5 for lack of a word
    // processor. The second binding has carried the disabled states, but not the hiding, to the
    // copies.
    EXPECT_EQ(Enabled(), "00010111111111111111");
    EXPECT_FALSE(ItemOf(Owner, "Loadfromfile1")->isEnabled());
}

TEST_F(GridPopupMenu, FirstBindingCopiesTheMenuLaterOnesTheEnabledStates) {
    QMenu Owner;
    Bind({.Owner = &Owner});
    // Twenty commands and seven separators make 27 entries. The two fits sit in the sub-menu of
    // AutoFit1, which leaves 25 at the top level.
    ASSERT_EQ(Owner.actions().size(), 25);
    int Entries = 0;
    QStringList Names;
    for (const QAction* Item : Owner.actions()) {
        ++Entries;
        Names << Item->objectName();
        if (Item->menu())
            for (const QAction* Sub : Item->menu()->actions()) {
                ++Entries;
                Names << Sub->objectName();
            }
    }
    EXPECT_EQ(Entries, 27);
    EXPECT_EQ(Names.join(' '),
              "Loadfromfile1 Addfromfile1 Savetofile1 NG1 ExportToXL1 ExportToWD1 NG2 Find1 "
              "FindNext1 Replace1 NG3 RenumPoints1 InvColumns1 NG4 AutoFit1 AutoFitToContents1 "
              "AutoFitToWindow1 Resize1 NG5 InsertRow1 NG6 Cut1 Copy1 Paste1 Delete1 NG7 "
              "Selectall1");
    for (int i = 0; i < 25; ++i) {
        // The menus are compared by position, so this also checks that the copy keeps the order.
        const QAction* Shared = Module.PopupMenuGrid->actions()[i];
        const QAction* Copy = Owner.actions()[i];
        SCOPED_TRACE(Shared->objectName().toStdString());
        EXPECT_EQ(Copy->text(), Shared->text());
        EXPECT_EQ(Copy->isSeparator(), Shared->isSeparator());
        EXPECT_EQ(Copy->isEnabled(), Shared->isEnabled());
        EXPECT_EQ(Copy->property(MenuItemImageIndex), Shared->property(MenuItemImageIndex));
        // The form's menu shows its own images, not the shared ones.
        EXPECT_TRUE(Copy->icon().isNull());
        EXPECT_NE(Copy, Shared);
    }
    // Without an image on the shared item, the check for null icons in the loop would prove
    // nothing.
    EXPECT_FALSE(Module.Find1->icon().isNull());

    // A second binding copies nothing again, but the enabled states.
    QAction* FindCopy = ItemOf(Owner, "Find1");
    // The changed text tells a kept item from one copied again, which would have the shared text.
    FindCopy->setText("own text");
    // The grid was empty at the first binding, so Find was copied as disabled. Filling it gives
    // the second binding a change to carry over.
    EXPECT_FALSE(FindCopy->isEnabled());
    Fill();
    Bind({.Owner = &Owner});
    EXPECT_EQ(Owner.actions().size(), 25);
    EXPECT_EQ(ItemOf(Owner, "Find1"), FindCopy);
    EXPECT_EQ(FindCopy->text(), "own text");
    EXPECT_TRUE(FindCopy->isEnabled());
}

TEST_F(GridPopupMenu, AnOwnerMenuOfAnotherShapeKeepsItsItems) {
    QMenu Owner;
    QAction* Own = Owner.addAction("Own item");
    Own->setEnabled(true);
    // The menu already holds an item, so the binding adds no copies to it and does not take this
    // item for one of them.
    Bind({.Owner = &Owner});
    ASSERT_EQ(Owner.actions().size(), 1);
    EXPECT_EQ(Owner.actions()[0], Own);
    EXPECT_TRUE(Own->isEnabled());
}

TEST_F(GridPopupMenu, BindingNoGridDisablesAllButTheTwoFits) {
    QMenu Owner;
    Bind({.Owner = &Owner}, nullptr, false);
    // Characters 12 and 13 are the two fits. They stay enabled, but their parent AutoFit1 is off,
    // so a user cannot open the sub-menu that holds them.
    EXPECT_EQ(Enabled(), "00000000000110000000");
    EXPECT_FALSE(ItemOf(Owner, "AutoFit1")->isEnabled());
    EXPECT_TRUE(ItemOf(Owner, "AutoFitToContents1")->isEnabled());
    // A grid bound after none makes the fits reachable again.
    Bind({.Owner = &Owner});
    EXPECT_TRUE(Module.AutoFit1->isEnabled());
    EXPECT_TRUE(ItemOf(Owner, "AutoFit1")->isEnabled());
    // The handlers do nothing without a grid.
    Bind({.Owner = &Owner}, nullptr, false);
    // The loop covers the top level only, where the items are disabled and ignore trigger(). The
    // fits are enabled, so triggering them by name does reach their handlers.
    for (QAction* Item : Owner.actions())
        Item->trigger();
    ItemOf(Owner, "AutoFitToContents1")->trigger();
    ItemOf(Owner, "AutoFitToWindow1")->trigger();
}

TEST_F(GridPopupMenu, AGridDestroyedWhileBoundCountsAsNone) {
    Fill();
    Bind();
    // The items keep the enabled states of the binding, so the triggers below reach handlers whose
    // grid is gone. The module has to notice the destruction by itself.
    Grid.reset();
    Module.Selectall1->trigger();
    Module.InsertRow1->trigger();
    // Grid is null now, so this binds no grid although WithGrid is true.
    Bind({}, nullptr, true);
    EXPECT_EQ(Enabled(), "00000000000110000000");
}

TEST_F(GridPopupMenu, LanguageTextsReachTheOwnerMenu) {
    // The captions are global and TearDown does not restore them, so the test has to do it.
    const auto Saved = GridMenuTexts().captions;
    QTemporaryDir Folder;
    TLangFile Lang(-1);
    ASSERT_TRUE(Lang.LoadLangFromFile(CopyEnglishLangFile(Folder.path())));
    QMenu Owner;
    Bind({.Owner = &Owner});
    // As the language set-up copies them, from lines 117 to 136.
    for (int i = 0; i < GridMenuItemCount; ++i)
        GridMenuTexts().captions[static_cast<std::size_t>(i)] =
            QStringLiteral("%1 (%2)").arg(Lang.GetLangCapt(117 + i)).arg(117 + i);
    // Writes the captions to the shared items and to the copies in the bound menu, without a new
    // binding. The line number in each text would reveal a shift: AutoFitToWindow1 is command 12
    // counted from 0, and 117 + 12 = 129.
    Module.ProcDataModule()->SetGridMenuTexts();
    GridMenuTexts().captions = Saved;

    EXPECT_EQ(ItemOf(Owner, "Loadfromfile1")->text(), "Load from file (117)");
    EXPECT_EQ(ItemOf(Owner, "ExportToXL1")->text(), "Export to spreadsheet (120)");
    EXPECT_EQ(ItemOf(Owner, "ExportToWD1")->text(), "Export to word processor (121)");
    EXPECT_EQ(ItemOf(Owner, "AutoFitToWindow1")->text(), "AutoFit to window (129)");
    EXPECT_EQ(ItemOf(Owner, "Selectall1")->text(), "Select all (136)");
    // Separators take no line of the language file, so the numbering of the commands runs on past
    // them.
    EXPECT_EQ(ItemOf(Owner, "NG1")->text(), "-");
    EXPECT_EQ(Module.Selectall1->text(), "Select all (136)");
}

TEST_F(GridPopupMenu, GridCommandsRunFromTheClonedMenu) {
    QMenu Owner;
    Fill();
    Grid->show();
    Bind({.Owner = &Owner});
    TXStringGridCore& Core = Grid->Core();
    // The shared items may be disabled: the clones still run their handlers.
    Module.PopupMenuGrid->setEnabled(false);
    for (QAction* Item : Module.PopupMenuGrid->actions())
        Item->setEnabled(false);

    Grid->MoveCursor(1, 1, false);
    ItemOf(Owner, "Copy1")->trigger();
    EXPECT_EQ(Clipboard.Held, "P1");
    ItemOf(Owner, "Cut1")->trigger();
    EXPECT_EQ(Core.Cells(1, 1), "");
    EXPECT_EQ(Clipboard.Held, "P1");
    // The loop above disabled this shared item, so the copy or the cut has turned it on again.
    EXPECT_TRUE(Module.Paste1->isEnabled());
    Grid->MoveCursor(2, 2, false);
    ItemOf(Owner, "Paste1")->trigger();
    EXPECT_EQ(Core.Cells(2, 2), "P1");
    ItemOf(Owner, "Delete1")->trigger();
    EXPECT_EQ(Core.Cells(2, 2), "");
    const int Rows = Core.RowCount();
    // The row goes in at the cursor, row 2, and pushes P2 down to row 3. The middle field of P2 is
    // empty because Delete1 has just cleared that cell.
    ItemOf(Owner, "InsertRow1")->trigger();
    EXPECT_EQ(Core.RowCount(), Rows + 1);
    EXPECT_EQ(RowText(Core, 2), "||");
    EXPECT_EQ(RowText(Core, 3), "P2||21");
    ItemOf(Owner, "Selectall1")->trigger();
    // The fixed column and row are left out, so the selection starts at 1, 1.
    const TGridRect Sel = Core.SelRect();
    EXPECT_EQ(std::tie(Sel.Left, Sel.Top, Sel.Right, Sel.Bottom),
              std::make_tuple(1, 1, Core.ColCount() - 1, Core.RowCount() - 1));

    // The measurer gives each character a width of 7, so 40 letters need at least 280.
    Core.SetCells(2, 1, QString(40, u'W'));
    ItemOf(Owner, "AutoFitToContents1")->trigger();
    EXPECT_GE(Core.ColWidths(2), 40 * 7);
    ItemOf(Owner, "AutoFitToWindow1")->trigger();
    int Total = 0;
    for (int Col = 0; Col < Core.ColCount(); ++Col)
        Total += Core.ColWidths(Col);
    EXPECT_LE(Total, Grid->viewport()->width());
}

TEST_F(GridPopupMenu, TheGridsKeysClickTheItemsOfTheirShortcuts) {
    const std::pair<QAction*, QKeySequence> ShortCuts[] = {
        {Module.Cut1, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {Module.Copy1, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {Module.Paste1, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {Module.Find1, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {Module.FindNext1, QKeySequence(Qt::Key_F3)},
        {Module.Replace1, QKeySequence(Qt::CTRL | Qt::Key_H)}};
    for (const auto& [Item, Keys] : ShortCuts)
        EXPECT_EQ(Item->shortcut(), Keys) << Item->objectName().toStdString();
    QStringList Calls;
    TPointsGridServices& S = PointsGridServices();
    // These recorders take the place of the search dialogs, so a key leaves only a name in Calls.
    S.FindInGrid = [&](TXStringGrid*, bool, const TFindAllEvent&) { Calls << "Find"; };
    S.FindNextInGrid = [&](TXStringGrid*, bool, const TFindAllEvent&) { Calls << "FindNext"; };
    S.ReplaceInGrid = [&](TXStringGrid*) { Calls << "Replace"; };
    // The form's copy of the menu is the grid's popup menu.
    QMenu Owner;
    Fill();
    Grid->show();
    Bind({.Owner = &Owner});
    // The grid looks up the item for a key in its popup menu, so the menu must be set before the
    // key clicks.
    Grid->SetPopupMenu(&Owner);
    TXStringGridCore& Core = Grid->Core();
    Grid->MoveCursor(1, 1, false);
    QTest::keyClick(Grid.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard.Held, "P1");
    Grid->MoveCursor(2, 2, false);
    QTest::keyClick(Grid.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Core.Cells(2, 2), "P1");
    QTest::keyClick(Grid.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Core.Cells(2, 2), "");
    QTest::keyClick(Grid.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(Grid.get(), Qt::Key_F3);
    QTest::keyClick(Grid.get(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(Calls, (QStringList{"Find", "FindNext", "Replace"}));
}

TEST_F(GridPopupMenu, APasteThatLeavesFieldsOutSaysSo) {
    ScriptedDialogAnswers User;
    Fill();
    Grid->show();
    Bind();
    Grid->SetPopupMenu(Module.PopupMenuGrid.get());
    Grid->MoveCursor(2, 1, false);
    // The cursor is in column 2, row 1, so a and b fill columns 2 and 3 while c and d fall
    // outside: the 2 fields of the message. The e goes to the next row and fits.
    Clipboard.Held = QStringLiteral("a\tb\tc\td\r\ne");
    QTest::keyClick(Grid.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(RowText(Grid->Core(), 1), "P1|a|b");
    ASSERT_EQ(User.shown().size(), 1);
    EXPECT_TRUE(User.shown().last().labels.join(u' ').contains(
        "2 fields of the pasted text lay past the last column"))
        << User.shown().last().labels.join(u' ').toStdString();
}

TEST_F(GridPopupMenu, FileAndSearchCommandsCallTheirServices) {
    QStringList Calls;
    TPointsGridServices& S = PointsGridServices();
    S.CloseGridFindReplace = [&] {
        Calls << "CloseGridFindReplace";
        return true;
    };
    // Loading and adding share this service and differ in ClearFirst and GoToLastRow. Pointers are
    // recorded as 1 when they are the fixture's own objects.
    S.LoadPointsFileToGrid = [&](const QString& FileName, const QString& StrCoordType,
                                 bool ClearFirst, TXStringGrid* G, TProgressBarProc* B, TCoordType,
                                 TPlainUnits, bool, bool, bool, bool, bool, bool GoToLastRow,
                                 bool RememberFolder, bool TestDblPts, QString&) {
        // Both texts go in with one call, so that a percent sign inside them is not taken for a
        // later place marker.
        Calls << QStringLiteral("Load(%1,%2,%3,%4,%5,%6,%7,%8)")
                     .arg(FileName, StrCoordType)
                     .arg(ClearFirst)
                     .arg(G == Grid.get())
                     .arg(B == &Bar)
                     .arg(GoToLastRow)
                     .arg(RememberFolder)
                     .arg(TestDblPts);
        return true;
    };
    S.SaveGridToFile = [&](const QString& SysName, const QString&, TXStringGrid* G,
                           TProgressBarProc*, TCoordType, TCoordDim, const QList<int>& Zec,
                           TPlainUnits, bool, bool, bool, bool) {
        Calls << QStringLiteral("Save(%1,%2,%3)").arg(SysName).arg(G == Grid.get()).arg(Zec.size());
        return true;
    };
    S.ExportGridToWord = [&](TXStringGrid* G, TProgressBarProc*, const QList<int>& Zec) {
        Calls << QStringLiteral("Word(%1,%2)").arg(G == Grid.get()).arg(Zec.size());
    };
    S.FindInGrid = [&](TXStringGrid* G, bool FindAll, const TFindAllEvent& Event) {
        Calls
            << QStringLiteral("Find(%1,%2,%3)").arg(G == Grid.get()).arg(FindAll).arg(bool(Event));
    };
    S.FindNextInGrid = [&](TXStringGrid* G, bool FindAll, const TFindAllEvent&) {
        Calls << QStringLiteral("FindNext(%1,%2)").arg(G == Grid.get()).arg(FindAll);
    };
    S.ReplaceInGrid = [&](TXStringGrid* G) {
        Calls << QStringLiteral("Replace(%1)").arg(G == Grid.get());
    };
    S.RenumberGridPoints = [&](QWidget*, TXStringGrid* G, TProgressBarProc*, int Col) {
        Calls << QStringLiteral("Renumber(%1,%2)").arg(G == Grid.get()).arg(Col);
        return true;
    };
    S.SwapGridColumns = [&](TXStringGrid* G, TProgressBarProc*, int Col1, int Col2) {
        Calls << QStringLiteral("Swap(%1,%2,%3)").arg(G == Grid.get()).arg(Col1).arg(Col2);
        return true;
    };
    S.InputGridRowCount = [&](QWidget*, TXStringGrid* G) {
        Calls << QStringLiteral("Rows(%1)").arg(G == Grid.get());
    };
    QMenu Owner;
    Fill();
    // Must be set before binding, or ExportToWD1 would be disabled and ignore its trigger.
    OfficeExportSettings().WordInstalled = true;
    // The reversed columns show that their order is passed on as given, as Swap(1,3,2).
    Bind({.Owner = &Owner, .InvIdxCol1 = 3, .InvIdxCol2 = 2});
    for (const char* Name : {"Loadfromfile1", "Addfromfile1", "Savetofile1", "ExportToWD1", "Find1",
                             "FindNext1", "Replace1", "RenumPoints1", "InvColumns1", "Resize1"})
        ItemOf(Owner, Name)->trigger();
    // The file commands and the Word export close the find window first. Loading clears the grid
    // and does not go to the last row; adding does the opposite, so the third and sixth values are
    // 1 and 0, then 0 and 1.
    EXPECT_EQ(Calls.join(' ').toStdString(),
              "CloseGridFindReplace Load(,(N,E,H),1,1,1,0,1,1) "
              "CloseGridFindReplace Load(,(N,E,H),0,1,1,1,1,1) "
              "CloseGridFindReplace Save(RO-Stereo70,1,4) "
              "CloseGridFindReplace Word(1,4) Find(1,0,0) FindNext(1,0) Replace(1) "
              "Renumber(1,1) Swap(1,3,2) Rows(1)");
    EXPECT_TRUE(Module.GridFileIsLoaded());
    EXPECT_TRUE(Module.GridFileIsAdded());
    EXPECT_TRUE(Module.GridFileIsSaved());
}

TEST_F(GridPopupMenu, EmptyServiceEntriesLogAndReportFailure) {
    PointsGridServices() = TPointsGridServices();
    Fill();
    Bind();
    // Set to true first, so that false afterwards proves that the failed commands reset the flags.
    Module.SetGridFileIsLoaded(true);
    Module.SetGridFileIsSaved(true);
    // Installed after the binding, so that only lines from the three triggers count. Loading and
    // saving log two lines each, because they go on after the empty close entry.
    TLogCapture Log;
    Module.Loadfromfile1->trigger();
    Module.Savetofile1->trigger();
    Module.Replace1->trigger();
    EXPECT_FALSE(Module.GridFileIsLoaded());
    EXPECT_FALSE(Module.GridFileIsSaved());
    EXPECT_EQ(TLogCapture::Lines().join('|'),
              "not built: CloseGridFindReplace|not built: LoadPointsFileToGrid|"
              "not built: CloseGridFindReplace|not built: SaveGridToFile|not built: ReplaceInGrid");
}

// Every command that once only logged "not built" acts now: it asks its
// question or opens its dialog (answered by Escape) or opens its document.
TEST_F(GridPopupMenu, EveryServiceCommandActs) {
    QTemporaryDir Folder;
    // This folder is global too and not restored by TearDown, so the test clears it near its end.
    WordExportFolder() = Folder.path();
    OfficeExportSettings().WordInstalled = true;
    Fill();
    Bind();
    ScriptedDialogAnswers User;
    TLogCapture Log;
    const struct {
        QAction* Item;
        const char* Shown; // the title or first label of the dialog it shows
    } Cases[] = {
        {Module.Loadfromfile1, "Select file with (N,E,H) coordinates"},
        {Module.Addfromfile1, "Select file with (N,E,H) coordinates"},
        {Module.Savetofile1, "Save (N,E,H) coordinates to file"},
        {Module.RenumPoints1, "Input"},
        {Module.InvColumns1, "Switch columns"},
        {Module.Resize1, "Input"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Item->objectName().toStdString());
        // The list grows through the loop, so the count taken here proves that this command showed
        // exactly one dialog.
        const qsizetype Before = User.shown().size();
        Case.Item->trigger();
        ASSERT_EQ(User.shown().size(), Before + 1);
        const DialogSnapshot& Shown = User.shown().last();
        EXPECT_TRUE(Shown.title == Case.Shown ||
                    Shown.labels.join(u' ').trimmed().startsWith(Case.Shown))
            << Shown.title.toStdString() << " / " << Shown.labels.join(u' ').toStdString();
    }
    Module.ExportToWD1->trigger();
    // The opener port records the path it is given; asserting the count first keeps index 0 valid.
    ASSERT_EQ(Ports.opener.opened.size(), 1);
    EXPECT_TRUE(Ports.opener.opened[0].startsWith(Folder.path()));
    for (QAction* Item : {Module.Find1, Module.FindNext1, Module.Replace1}) {
        SCOPED_TRACE(Item->objectName().toStdString());
        // Closed before each command, so that a form left visible by the last one cannot pass for
        // this one's.
        CloseFormFindReplace();
        Item->trigger();
        ASSERT_NE(FormFindReplace(), nullptr);
        EXPECT_TRUE(FormFindReplace()->isVisible());
    }
    // Replace1 ran last, so the form is still in the mode that command chose.
    EXPECT_EQ(FormFindReplace()->UsedForFindText(), false); // the replace mode
    FreeFormFindReplace();
    WordExportFolder().clear();
    EXPECT_FALSE(TLogCapture::Lines().join('|').contains("not built"))
        << TLogCapture::Lines().join('|').toStdString();
}

TEST_F(GridPopupMenu, ApplicationModuleIsMadeOnce) {
    // The fixture's own Module does not count as the application's, which exists only between the
    // create and free calls.
    EXPECT_EQ(DataModuleSRN(), nullptr);
    CreateDataModuleSRN();
    TDataModuleSRN* First = DataModuleSRN();
    ASSERT_NE(First, nullptr);
    // A second call keeps the first module, so pointers to it stay valid.
    CreateDataModuleSRN();
    EXPECT_EQ(DataModuleSRN(), First);
    FreeDataModuleSRN();
    EXPECT_EQ(DataModuleSRN(), nullptr);
}

} // namespace
