/*
 * Checks the life of an in-place cell editor: being assigned to grid columns, opening over a cell,
 * passing keys through its hooks, and writing its text back when editing ends. Each test builds a
 * form with a real grid and a second control, assigns an editor to columns, then drives it with
 * key and mouse events sent to the focused widget. Results are read from the cell texts, the focus
 * and counters filled by the form or by handlers. The editor object outlives single edits, while
 * its in-place control can be destroyed and made again.
 */
#include "CellEditorTestSupport.h"
#include "EditCellEditor.h"

#include <gtest/gtest.h>

namespace {

TEST(CellEditorFramework, ReferencesKeepTheGridUntilEveryColumnReleases) {
    EditorForm f;
    TEditCellEditor editor(&f.window, "EdText");
    for (int Col = 1; Col <= 3; ++Col)
        f.core().Columns().Items(Col).SetEditor(&editor);
    // One reference for each column that holds the editor, though it is the same grid three times.
    EXPECT_EQ(editor.References(), 3);
    EXPECT_EQ(editor.GridView(), f.grid);
    f.core().Columns().Items(1).SetEditor(nullptr);
    f.core().Columns().Items(2).SetEditor(nullptr);
    EXPECT_EQ(editor.References(), 1);
    EXPECT_EQ(editor.Grid(), &f.core());
    // Another grid is refused while one column still holds the editor.
    TXStringGrid second;
    second.Core().SetColCount(3);
    // Caught by hand rather than with EXPECT_THROW because the message, which names the editor and
    // the grid holding it, is checked too.
    try {
        second.Core().Columns().Items(1).SetEditor(&editor);
        ADD_FAILURE() << "a second grid must be refused";
    } catch (const ECellEditorError& Error) {
        EXPECT_EQ(Error.Message(), "EdText is allready assigned to " + f.core().Name());
    }
    // The refused assignment must leave the column without an editor.
    EXPECT_EQ(second.Core().Columns().Items(1).Editor(), nullptr);
    f.core().Columns().Items(3).SetEditor(nullptr);
    EXPECT_EQ(editor.References(), 0);
    EXPECT_EQ(editor.Grid(), nullptr);
    EXPECT_THROW(editor.Init(), ECellEditorError) << "no grid, no in-place control";
}

TEST(CellEditorFramework, TabLeavesOnlyWithGoTabs) {
    for (const bool tabs : {false, true}) {
        SCOPED_TRACE(tabs ? "goTabs" : "no goTabs");
        EditorForm f;
        ASSERT_TRUE(f.active);
        TEditCellEditor editor(&f.window);
        f.core().Columns().Items(1).SetEditor(&editor);
        f.core().Columns().Items(2).SetEditor(&editor);
        if (tabs)
            f.grid->SetOptions(f.grid->Options() | goTabs);
        f.edit(1, 1);
        ASSERT_EQ(f.focus(), editor.Editor());
        f.type("ab");
        f.key(Qt::Key_Tab);
        if (tabs) {
            EXPECT_FALSE(editor.IsInEditMode());
            EXPECT_EQ(f.cell(1, 1), "ab");
            EXPECT_EQ(f.core().Col(), 2) << "the grid moved to the next cell";
            // Tab moves the cursor but opens no new edit, although column 2 has the same editor.
            EXPECT_EQ(f.focus(), f.grid);
        } else {
            EXPECT_TRUE(editor.IsInEditMode());
            EXPECT_EQ(f.focus(), editor.Editor()) << "the focus stays in the edit";
            EXPECT_EQ(static_cast<QLineEdit*>(editor.Editor())->text(), "ab") << "no tab inserted";
        }
        // Moving the focus between the grid and its in-place control does not count as leaving the
        // grid.
        EXPECT_EQ(f.gridExits, 0);
    }
}

TEST(CellEditorFramework, EntryAndExitExchangeWithTheForm) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    f.core().Columns().Items(2).SetEditor(&editor);
    f.core().SetCells(2, 1, "old");
    struct Exit {
        int col, row, idx;
        bool changed;
        QString text;
    };
    std::vector<Exit> exits;
    editor.OnEnterEdit = [&](QObject* Sender, int, int, int Idx, QString& Text) {
        EXPECT_EQ(Sender, f.grid);
        EXPECT_EQ(Idx, -1);
        EXPECT_EQ(Text, "old");
    };
    editor.OnExitEdit = [&](QObject* Sender, int Col, int Row, int Idx, bool Changed,
                            QString& Text) {
        EXPECT_EQ(Sender, f.grid);
        // The text is stored before the handler replaces it, so the record holds what was typed
        // and the cell what the handler returned.
        exits.push_back({Col, Row, Idx, Changed, Text});
        Text = "from the form";
    };
    f.edit(2, 1);
    // The old text is selected on entry, so typing replaces it: the result is "new", not "oldnew".
    EXPECT_EQ(static_cast<QLineEdit*>(editor.Editor())->selectedText(), "old");
    f.type("new");
    f.key(Qt::Key_Return);
    ASSERT_EQ(exits.size(), 1U);
    EXPECT_EQ(exits[0].col, 2);
    EXPECT_EQ(exits[0].row, 1);
    EXPECT_TRUE(exits[0].changed);
    EXPECT_EQ(exits[0].text, "new");
    EXPECT_EQ(f.cell(2, 1), "from the form") << "the handler's text wins";
    EXPECT_FALSE(editor.Editor()->isVisible());
    EXPECT_EQ(f.grid->Core().CellEditor(), nullptr);
    // A second exit after the first writes nothing.
    editor.FinishEdit();
    EXPECT_EQ(exits.size(), 1U);
}

TEST(CellEditorFramework, KeyHooksCanEndEditingOnAnyKey) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    f.core().Columns().Items(1).SetEditor(&editor);
    int ups = 0;
    editor.OnEditKeyDown = [](QObject*, int& Key, Qt::KeyboardModifiers, bool& EndEdit) {
        // The key-down hook runs before the edit takes the character, so the cell keeps "ab"
        // without the q.
        if (Key == Qt::Key_Q)
            EndEdit = true;
    };
    editor.OnEditKeyUp = [&](QObject*, int&, Qt::KeyboardModifiers, bool&) { ++ups; };
    f.edit(1, 1);
    f.type("ab");
    EXPECT_EQ(ups, 2);
    f.key(Qt::Key_Q);
    EXPECT_FALSE(editor.IsInEditMode());
    EXPECT_EQ(f.cell(1, 1), "ab") << "the ending key is not typed";
    EXPECT_EQ(f.focus(), f.grid);
    // The key-up hook may end editing too.
    editor.OnEditKeyDown = nullptr;
    editor.OnEditKeyUp = [](QObject*, int& Key, Qt::KeyboardModifiers, bool& EndEdit) {
        // Key-up comes after the character went in, so here the ending z stays in the text, unlike
        // the q above.
        EndEdit = Key == Qt::Key_Z;
    };
    f.edit(1, 1);
    f.type("xyz");
    EXPECT_FALSE(editor.IsInEditMode());
    EXPECT_EQ(f.cell(1, 1), "xyz");
}

TEST(CellEditorFramework, ControlCodesAreDroppedSilently) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    f.core().Columns().Items(1).SetEditor(&editor);
    std::vector<int> pressed;
    editor.OnEditKeyPress = [&](QObject*, QChar& Key) { pressed.push_back(Key.unicode()); };
    f.edit(1, 1);
    f.key(Qt::Key_O, Qt::ControlModifier);
    f.key(Qt::Key_S, Qt::ControlModifier);
    f.type("k");
    EXPECT_EQ(static_cast<QLineEdit*>(editor.Editor())->text(), "k");
    // Ctrl with a letter arrives as the letter's place in the alphabet, O as 15 and S as 19. The
    // key-press hook sees these codes, but they reach neither the text nor the beeper.
    EXPECT_EQ(pressed, (std::vector<int>{15, 19, 'k'}));
    EXPECT_EQ(f.ports.beeper.beeps, 0);
}

TEST(CellEditorFramework, AClickOnAnotherControlEndsTheEditThere) {
    EditorForm f;
    // Focus changes are dependable only in an active window.
    ASSERT_TRUE(f.active);
    TEditCellEditor editor(&f.window);
    f.core().Columns().Items(1).SetEditor(&editor);
    int exits = 0;
    editor.OnExitEdit = [&](QObject*, int, int, int, bool, QString&) { ++exits; };
    f.edit(1, 2);
    f.type("typed");
    QTest::mouseClick(f.other, Qt::LeftButton);
    EXPECT_EQ(f.focus(), f.other);
    EXPECT_EQ(f.cell(1, 2), "typed");
    EXPECT_EQ(exits, 1);
    // The focus went from the in-place control straight to the other control, and this must still
    // count as one exit of the grid.
    EXPECT_EQ(f.gridExits, 1) << "the grid's exit ran once";
    EXPECT_FALSE(editor.Editor()->isVisible());
    EXPECT_FALSE(f.grid->EditorMode());
    // Coming back to the grid and leaving it again is one more grid exit.
    f.grid->setFocus();
    f.other->setFocus();
    EXPECT_EQ(f.gridExits, 2);
}

TEST(CellEditorFramework, TheGridEndsEditingItself) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    f.core().Columns().Items(1).SetEditor(&editor);
    f.edit(1, 1);
    f.type("7");
    // Ending the edit from the grid's side keeps the typed text and returns the focus to the grid.
    f.grid->ForceToStopCellEditing();
    EXPECT_FALSE(editor.IsInEditMode());
    EXPECT_EQ(f.cell(1, 1), "7");
    EXPECT_EQ(f.focus(), f.grid);
    // The grid's window going takes the in-place control with it; the next
    // edit makes a new one.
    f.grid->DestroyWnd();
    // The column still holds the editor object; only its control is gone, so the pointer must be
    // null rather than dangling.
    EXPECT_EQ(editor.Editor(), nullptr);
    f.edit(1, 1);
    ASSERT_NE(editor.Editor(), nullptr);
    EXPECT_EQ(f.focus(), editor.Editor());
}

} // namespace
