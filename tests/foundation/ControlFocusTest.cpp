/*
 * Checks the helpers that move the mouse to a control and give it the keyboard focus, on a real
 * window with one control of each relevant kind. The fixture fixes all sizes, because the expected
 * cursor positions are computed from them. A last test covers the choice of an owner object.
 */
#include "ControlFocus.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

class ControlFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(100, 100, 600, 400);
        edit->setGeometry(10, 10, 200, 24);
        radio->setGeometry(10, 50, 200, 24);
        grid->setGeometry(10, 90, 300, 200);
        combo->setGeometry(320, 10, 150, 24);
        combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        grid->setRowCount(3);
        grid->setColumnCount(3);
        window.show();
        // A widget reports the focus only while its window is the active one.
        QApplication::setActiveWindow(&window);
    }

    // The window must stay declared before the controls, since they take it as parent while the
    // members are initialized. It also deletes them, so the fixture has no cleanup.
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    QRadioButton* radio = new QRadioButton(&window);
    QTableWidget* grid = new QTableWidget(&window);
    QComboBox* combo = new QComboBox(&window);
};

} // namespace

TEST_F(ControlFocusTest, MoveMouseToControlPutsTheCursorAtHalfHeight) {
    struct Case {
        TMousePlace where;
        QPoint local;
    };
    // The edit is 200 wide and 24 high: the height is halved to 12, the side places lie 12 from
    // the edge (200 - 12 = 188), and the centre is at 100.
    for (const Case& c : {Case{TMousePlace::Left, {12, 12}}, Case{TMousePlace::Right, {188, 12}},
                          Case{TMousePlace::Center, {100, 12}}}) {
        MoveMouseToControl(edit, true, c.where);
        EXPECT_EQ(QCursor::pos(), edit->mapToGlobal(c.local));
    }
    // A false flag or a missing control leaves the cursor where it was.
    QCursor::setPos(0, 0);
    MoveMouseToControl(edit, false, TMousePlace::Center);
    MoveMouseToControl(nullptr, true, TMousePlace::Center);
    EXPECT_EQ(QCursor::pos(), QPoint(0, 0));
}

TEST_F(ControlFocusTest, FocusControlSafeSkipsControlsThatCannotTakeTheFocus) {
    // A disabled and then a hidden control is refused; the same call succeeds once the edit is
    // enabled and visible, which shows that these states caused the refusal.
    edit->setEnabled(false);
    FocusControlSafe(edit, false, TMousePlace::Left);
    EXPECT_FALSE(edit->hasFocus());
    edit->setEnabled(true);
    edit->hide();
    FocusControlSafe(edit, false, TMousePlace::Left);
    EXPECT_FALSE(edit->hasFocus());
    edit->show();
    FocusControlSafe(edit, false, TMousePlace::Left);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(ControlFocusTest, FocusControlSafeNeitherChecksRadioButtonsNorMovesGridCells) {
    QCursor::setPos(0, 0);
    // The radio button gets neither focus nor check mark, yet the mouse still moves to its middle,
    // 200 / 2 and 24 / 2.
    FocusControlSafe(radio, true, TMousePlace::Center);
    EXPECT_FALSE(radio->hasFocus());
    EXPECT_FALSE(radio->isChecked());
    EXPECT_EQ(QCursor::pos(), radio->mapToGlobal(QPoint(100, 12)));

    // A cell other than the first is chosen so that a reset of the current cell would show.
    grid->setCurrentCell(2, 1);
    FocusControlSafe(grid, false, TMousePlace::Left);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentColumn(), 1);

    // For a combo box, focusing also opens its list, which must be closed again before the window
    // goes away.
    FocusControlSafe(combo, false, TMousePlace::Left);
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
}

TEST(ControlFocusOwnerOrApplication, FallsBackToTheApplication) {
    QObject owner;
    EXPECT_EQ(OwnerOrApplication(&owner), &owner);
    EXPECT_EQ(OwnerOrApplication(nullptr), QCoreApplication::instance());
}
