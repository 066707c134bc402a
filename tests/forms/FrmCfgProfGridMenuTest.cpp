/*
 * Drives the shared context menu of two band grids, and the read-only prefix box of a scale field,
 * through real widgets and real focus. One menu serves both grids, so each test first moves the
 * focus and then triggers the action by its object name. Cell contents, an in-memory clipboard and
 * one change counter per grid show which grid was hit and how often it reported. The counters run
 * on through a test, so every expected count includes the steps before it.
 */
#include "FrmCfgProfGridMenu.h"
#include "FormBuilder.h"
#include "FormChild.h"
#include "FormFindReplace.h"
#include "FormScreenshot.h"
#include "FrmCfgProfBandGrid.h"
#include "FrmCfgProfControls.h"
#include "GridClipboard.h"
#include "GridUnitRoutines.h"
#include "XStringGrid.h"
#include "XStringGridCore.h"

#include <FontLst.h>
#include <core/CfgBandGrid.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A clipboard of the test alone.
class BandMenuClipboard final : public TClipboardPort {
public:
    // Opening and writing succeed every time, so a cut or copy never depends on the desktop's
    // clipboard or on another program holding it.
    bool Open(QString&) override { return true; }
    void Close() override {}
    bool HasText() const override { return !held.isEmpty(); }
    QString Text() const override { return held; }
    bool SetText(const QString& text) override {
        held = text;
        return true;
    }
    void Wait(int) override {}
    void Beep() override {}
    QString held;
};

// Both band grids with their shared menu, each counting its changes.
struct BandGridMenuFixture {
    BandGridMenuFixture() {
        panels = {new TCfgBandGridPanel(true, &owner), new TCfgBandGridPanel(false, &owner)};
        menu = MakeBandGridMenu(FormBuilder(&owner), panels);
        for (std::size_t i = 0; i < panels.size(); ++i) {
            TCfgBandGridPanel* panel = panels[i];
            panel->SetBandItems({{QStringLiteral("Cote"), 0}, {QStringLiteral("Extra"), 0}});
            // Two data rows, the second left blank: it serves as the paste target and as the row
            // without a band. They appear as grid rows 1 and 2, below the header row 0.
            TBandGridRows rows(2);
            rows[0].Cells[BandColName] = QStringLiteral("Cote");
            rows[0].Cells[BandColHeight] = QStringLiteral("10.0");
            rows[0].Object = 1;
            panel->SetRows(rows);
            panel->Grid()->Core().SetClipboardPort(&clipboard);
            // The index is captured by value, so each panel keeps its own counter after the loop
            // ends.
            panel->OnBandsChanged = [this, i] { ++changes[i]; };
        }
        owner.resize(700, 400);
        owner.show();
        owner.activateWindow();
        // Qt gives a widget hasFocus() only in the active window, and the menu's target depends on
        // focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
    }
    QAction* item(const char* name) const {
        return menu->findChild<QAction*>(QString::fromLatin1(name));
    }
    TXStringGridCore& core(std::size_t i) const { return panels[i]->Grid()->Core(); }

    QWidget owner;
    std::array<TCfgBandGridPanel*, 2> panels{};
    QMenu* menu = nullptr;
    BandMenuClipboard clipboard;
    std::array<int, 2> changes{};
};

TEST(FrmCfgProfGridMenuTest, CutPasteAndDeleteChangeTheBandsOfTheGridEnteredLast) {
    BandGridMenuFixture f;
    // The menu serves the grid entered last.
    f.panels[1]->Grid()->setFocus();
    ASSERT_TRUE(f.panels[1]->Grid()->hasFocus());
    f.core(1).SetSelection(MakeGridRect(BandColName, 1, BandColHeight, 1));
    f.item("Cut1")->trigger();
    EXPECT_TRUE(f.core(1).Cells(BandColName, 1).isEmpty());
    EXPECT_TRUE(f.clipboard.held.startsWith(QStringLiteral("Cote\t10.0")));
    // Two cells were emptied by one cut, yet the grid reports one change, and the other grid none.
    EXPECT_EQ(f.changes, (std::array<int, 2>{0, 1}));

    // A band name pasted takes its item's object (the second row's band).
    f.core(1).SetSelection(MakeGridRect(BandColName, 2, BandColName, 2));
    f.item("Paste1")->trigger();
    EXPECT_EQ(f.core(1).Cells(BandColName, 2), QStringLiteral("Cote"));
    // The same object the fixture gave the row named Cote, although only text was on the
    // clipboard.
    EXPECT_EQ(f.core(1).Objects(BandColName, 2), 1);
    EXPECT_EQ(f.changes[1], 2);

    // The keys: Ctrl+X through the menu, Delete by the grid itself.
    QTest::keyClick(f.panels[1]->Grid(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(f.core(1).Cells(BandColName, 2).isEmpty());
    EXPECT_EQ(f.changes[1], 3);
    // Grid 1 has already reported its edits, so losing the focus here adds nothing: its count is
    // still 3 below.
    f.panels[0]->Grid()->setFocus();
    f.core(0).SetSelection(MakeGridRect(BandColHeight, 1, BandColHeight, 1));
    QTest::keyClick(f.panels[0]->Grid(), Qt::Key_Delete);
    EXPECT_TRUE(f.core(0).Cells(BandColHeight, 1).isEmpty());
    EXPECT_EQ(f.changes, (std::array<int, 2>{1, 3}));

    // Copy and select all change nothing.
    f.item("Copy1")->trigger();
    f.item("Selectall1")->trigger();
    EXPECT_EQ(f.changes, (std::array<int, 2>{1, 3}));

    // Leaving a grid changed meanwhile reports it once.
    f.core(0).Modified = true;
    // Grid 0 had the focus, so this move reports the change, 1 to 2. The second visit and exit
    // leave it at 2, which shows that the report is not repeated.
    f.panels[1]->Grid()->setFocus();
    f.panels[0]->Grid()->setFocus();
    f.panels[1]->Grid()->setFocus();
    EXPECT_EQ(f.changes, (std::array<int, 2>{2, 3}));
}

TEST(FrmCfgProfGridMenuTest, FindOpensTheWindowOnTheGridAndDeletingARowClosesIt) {
    BandGridMenuFixture f;
    f.panels[0]->Grid()->setFocus();
    // Qt emits this just before a menu pops up; emitting it by hand runs the menu's preparation
    // without opening a popup.
    emit f.menu->aboutToShow();
    EXPECT_TRUE(f.item("Replace1")->isEnabled());
    f.item("Find1")->trigger();
    ASSERT_TRUE(FormFindReplace() && FormFindReplace()->isVisible());
    // The row without band is deleted without a question, the window closed
    // first.
    f.core(0).FocusCell(BandColName, 2);
    Child<QToolButton>(f.owner, "ToolButtonPL_SelRubDel")->click();
    EXPECT_FALSE(FormFindReplace()->isVisible());
    // The header and the Cote row remain of the three rows.
    EXPECT_EQ(f.core(0).RowCount(), 2);
    EXPECT_EQ(f.changes[0], 1);
    // The window is reached through a global function and was only hidden, so it is freed before
    // the fixture's grids go.
    FreeFormFindReplace();
}

// The "1:" before a scale hands the focus on; the font items carry the icon
// of their kind.
TEST(FrmCfgProfGridMenuTest, ScalePrefixHandsTheFocusOn) {
    QWidget owner;
    auto* scale = new QLineEdit(&owner);
    scale->setObjectName(QStringLiteral("EditRealPT_ScCote"));
    QWidget* box = MakeScalePrefix(FormBuilder(&owner), scale, &owner);
    auto* after = new QLineEdit(&owner);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    auto* prefix = Child<QLineEdit>(*box, "EditPT_ScCoteTmp");
    EXPECT_EQ(prefix->text(), QStringLiteral("1:"));
    EXPECT_TRUE(prefix->isReadOnly());
    // Focus starts on a third field, so that reaching the scale can only come from the prefix
    // passing it on.
    after->setFocus();
    prefix->setFocus();
    EXPECT_TRUE(scale->hasFocus());
    // A field that is no scale gets an empty prefix name, whereas EditRealPT_ScCote gave
    // EditPT_ScCoteTmp.
    EXPECT_TRUE(ScalePrefixName("EditRealPL_DateTabZref").empty());
}

} // namespace
