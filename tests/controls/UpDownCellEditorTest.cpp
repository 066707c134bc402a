/*
 * Drives an up/down cell editor inside a test form with key presses and mouse clicks, then
 * compares the box's text, the stepper's position and the cell's stored text. A test builds its
 * own UpDownForm, opens an edit in column 3, sends keys and reads the cell once the edit has
 * ended. Box and cell are checked apart because a text beyond the range may stay in the box and
 * still be written as the bound.
 */
#include "UpDownCellEditor.h"
#include "CellEditorTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct UpDownForm : EditorForm {
    TUpDownCellEditor editor{&window};
    UpDownForm() {
        editor.CellFormat().CellType = ctInteger;
        core().Columns().Items(3).SetEditor(&editor);
    }
    // The cast is unchecked, so it relies on the editor's inplace box being a TUpDownInplace.
    TUpDownInplace* box() const { return static_cast<TUpDownInplace*>(editor.Editor()); }
};

TEST(UpDownCellEditor, StepsStayWithinTheRangeWithoutClampingAndTheCellGetsTheRange) {
    struct Case {
        const char* name;
        int min, max, increment;
        QString text;
        int key;
        QString result;
        QString written; // the cell's text after the edit
    };
    // A step that would leave the range is dropped, not cut to the bound: 9 + 3 = 12 is beyond 10,
    // so 9 stays. The last row's sum, 32767 + 2147483647, does not fit a 32-bit int, yet the step
    // must still count as past the top.
    const Case cases[] = {
        {"at the top", 1, 9, 1, "9", Qt::Key_Up, "9", "9"},
        {"up to the top", 1, 9, 1, "8", Qt::Key_Up, "9", "9"},
        {"a step past the top is not taken", 0, 10, 3, "9", Qt::Key_Up, "9", "9"},
        {"down", 0, 10, 3, "9", Qt::Key_Down, "6", "6"},
        {"a step past the bottom is not taken", 0, 10, 3, "2", Qt::Key_Down, "2", "2"},
        {"no number steps from 0", 0, 10, 1, "abc", Qt::Key_Up, "1", "1"},
        {"a text beyond the range is written as the bound", 0, 10, 1, "99", Qt::Key_Up, "99", "10"},
        {"below the range", 3, 10, 1, "-5", Qt::Key_Down, "-5", "3"},
        {"near the integer limit", -32768, 32767, 2147483647, "32767", Qt::Key_Up, "32767",
         "32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpDownForm f;
        // The bounds are narrowed to 16 bits, so the table's min and max must lie within -32768 to
        // 32767; the increment stays an int.
        f.editor.SetMin(static_cast<std::int16_t>(c.min));
        f.editor.SetMax(static_cast<std::int16_t>(c.max));
        f.editor.SetIncrement(c.increment);
        f.core().SetCells(3, 1, c.text);
        f.edit(3, 1);
        EXPECT_EQ(f.box()->Text(), c.text) << "any text stays until a step";
        f.key(c.key);
        EXPECT_TRUE(f.editor.IsInEditMode()) << "Up and Down do not leave";
        EXPECT_EQ(f.box()->Text(), c.result);
        EXPECT_EQ(f.box()->UpDown().Position, UpDownValue(c.result));
        f.key(Qt::Key_Return);
        EXPECT_EQ(f.cell(3, 1), c.written);
    }
}

TEST(UpDownCellEditor, ALetterIsRefusedWithoutABeep) {
    UpDownForm f;
    f.editor.DefaultText = "1";
    f.edit(3, 2);
    EXPECT_EQ(f.box()->Text(), "1");
    EXPECT_EQ(f.box()->Edit()->selectedText(), "1");
    // The default text is selected, so the 7 replaces the 1, while the a is dropped.
    f.type("a7");
    EXPECT_EQ(f.box()->Text(), "7");
    EXPECT_EQ(f.ports.beeper.beeps, 0);
    // A typed digit starts the edit with that digit.
    f.key(Qt::Key_Escape);
    // Escape does not bring back the empty cell here: the typed 7 stays in it.
    EXPECT_EQ(f.cell(3, 2), "7");
    f.select(3, 1);
    QTest::keyClicks(f.grid, "4");
    EXPECT_EQ(f.box()->Text(), "4");
    EXPECT_EQ(f.box()->UpDown().Position, 4);
    f.key(Qt::Key_Up);
    f.key(Qt::Key_Tab);
    EXPECT_TRUE(f.editor.IsInEditMode()) << "Tab without goTabs stays";
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.cell(3, 1), "5");
}

TEST(UpDownCellEditor, TheButtonsSitFlushRightAndStepOnAClick) {
    UpDownForm f;
    f.core().SetCells(3, 1, "5");
    f.edit(3, 1);
    const QRect cell = f.grid->CellRectCorrected(3, 1);
    TUpDownInplace* box = f.box();
    // One pixel stays free at the left, top and bottom but none at the right, where the buttons
    // must touch the cell's edge.
    EXPECT_EQ(box->geometry(), cell.adjusted(1, 1, 0, -1));
    const QRect buttons = box->UpDownRect().translated(box->pos());
    EXPECT_EQ(buttons.right(), cell.right());
    EXPECT_EQ(box->height(), cell.height() - 2);
    EXPECT_LE(buttons.height(), cell.height() - 2);
    const QRect pair = box->UpDownRect();
    // A quarter of the way down the pair lies in its upper half, where a click steps up, so 5
    // becomes 6.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                      QPoint(pair.center().x(), pair.top() + pair.height() / 4));
    EXPECT_EQ(box->Text(), "6");
    // A locked column neither types nor steps.
    f.key(Qt::Key_Return);
    // The lock is set after Return has written 6; the Up and the 9 that follow must both leave
    // that 6.
    f.core().Columns().Items(3).SetLockedForChanges(true);
    f.edit(3, 1);
    f.key(Qt::Key_Up);
    f.type("9");
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.cell(3, 1), "6");
}

} // namespace
