/*
 * Drives the text and masked cell editors of a grid through real key, mouse, clipboard and focus
 * events. A test ties an editor to a column, opens it by typing, by a search or through the form
 * helper, and then checks the line edit, the cell, the focus and the count of beeps. Typed and
 * pasted text passes the filter of the cell type before it reaches the edit, and leaving the
 * editor writes the text into the cell. An editor object can serve several columns, so its state
 * has to be set anew at each opening.
 */
#include "CellEditorTestSupport.h"
#include "EditCellEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The cast is unchecked: it holds for the plain and the masked editor, whose widgets are line
// edits.
QLineEdit* EditOf(const TMetaCellEditor& Editor) {
    return static_cast<QLineEdit*>(Editor.Editor());
}

TEST(TextCellEditors, ATypedDigitStartsTheEditAndEnterWritesIt) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    editor.CellFormat().CellType = ctReal;
    f.core().Columns().Items(1).SetEditor(&editor);
    f.core().SetCells(1, 1, "12.5");
    f.select(1, 1);
    QTest::keyClicks(f.grid, "7");
    ASSERT_TRUE(editor.IsInEditMode());
    QLineEdit* edit = EditOf(editor);
    // The digit replaces the old "12.5" instead of joining it. The caret stands behind it with
    // nothing selected, so a second key would continue the number.
    EXPECT_EQ(edit->text(), "7");
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_FALSE(edit->hasSelectedText());
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.cell(1, 1), "7");
    EXPECT_TRUE(f.core().Modified);
    EXPECT_EQ(f.focus(), f.grid);
    // A letter refused by the real column's filter starts nothing and beeps.
    QTest::keyClicks(f.grid, "x");
    EXPECT_FALSE(editor.IsInEditMode());
    EXPECT_EQ(f.ports.beeper.beeps, 1);
}

// Escape ends the edit like Enter does: it does not bring back the old text. The typed word
// replaces "before" as a whole because the editor opens with its text selected.
TEST(TextCellEditors, EscapeKeepsTheTypedText) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    f.core().Columns().Items(2).SetEditor(&editor);
    f.core().SetCells(2, 1, "before");
    f.edit(2, 1);
    f.type("after");
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(editor.IsInEditMode());
    EXPECT_EQ(f.cell(2, 1), "after");
    EXPECT_EQ(f.focus(), f.grid);
    // An empty cell starts with the default text, all selected.
    editor.DefaultText = "dflt";
    f.edit(2, 2);
    EXPECT_EQ(EditOf(editor)->selectedText(), "dflt");
}

TEST(TextCellEditors, TheDecimalPointMovesAndASecondOneIsRefused) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    editor.CellFormat().CellType = ctReal;
    f.core().Columns().Items(1).SetEditor(&editor);
    f.core().SetCells(1, 1, "12.5");
    f.edit(1, 1);
    QLineEdit* edit = EditOf(editor);
    // The caret is left of the point in "12.5", so the typed point takes over and the old one
    // goes, giving "1.25".
    edit->setCursorPosition(1);
    f.type(".");
    EXPECT_EQ(edit->text(), "1.25");
    EXPECT_EQ(f.ports.beeper.beeps, 0);
    // Now the point lies left of the caret; the key is refused with a beep and the text stays.
    edit->setCursorPosition(edit->text().size());
    f.type(".");
    EXPECT_EQ(edit->text(), "1.25");
    EXPECT_EQ(f.ports.beeper.beeps, 1);
    // A selection without the point refuses it; one holding it replaces it.
    edit->setSelection(0, 1);
    f.type(".");
    EXPECT_EQ(edit->text(), "1.25");
    EXPECT_EQ(f.ports.beeper.beeps, 2);
    // The selection is ".2", so the new point replaces the old one and the digit after it: "1.25"
    // becomes "1.5".
    edit->setSelection(1, 2);
    f.type(".");
    EXPECT_EQ(edit->text(), "1.5");
    // Leaving with a text the format refuses beeps and writes it all the same.
    editor.CellFormat().SetCellFormatReal(3, 0, 1);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.cell(1, 1), "1.5");
    // Beeps add up over the whole test; this third one comes from leaving the editor, not from a
    // key.
    EXPECT_EQ(f.ports.beeper.beeps, 3);
}

TEST(TextCellEditors, PasteIsCleanedByTheCellType) {
    struct Case {
        const char* name;
        TCellType type;
        QString clip;
        QString text;
        int beeps;
    };
    // For numbers a comma becomes a point and an en dash a minus. Blanks in an angle separate its
    // parts, and doubled ones count once. In "0x1g2H" the prefix goes as a whole, since otherwise
    // its 0 would stay, and g and H are dropped without a sound. Control characters in plain text
    // do beep, once for all three.
    const Case cases[] = {
        {"real", ctReal, QString::fromUtf8("1,5\u2013"), "1.5-", 0},
        {"angle", ctAngle, "N 45 30 20.5", QString::fromUtf8("N,45\u00b030'20.5\""), 0},
        {"angle with doubled blanks", ctAngle, "  12  30 ", QString::fromUtf8("12\u00b030'"), 0},
        {"hexadecimal", ctHexa, "0x1g2H", "12", 0},
        {"text keeps its text", ctString, "a b,c", "a b,c", 0},
        {"control characters dropped", ctString, "a\tb\r\nc", "abc", 1},
        {"mixed scripts", ctString, QString::fromUtf8("Ab\u0416\u4e2d\U0001F600"),
         QString::fromUtf8("Ab\u0416\u4e2d\U0001F600"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case starts the beep count at zero.
        EditorForm f;
        TEditCellEditor editor(&f.window);
        editor.CellFormat().CellType = c.type;
        f.core().Columns().Items(1).SetEditor(&editor);
        f.edit(1, 1);
        QApplication::clipboard()->setText(c.clip);
        f.key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(EditOf(editor)->text(), c.text);
        EXPECT_EQ(f.ports.beeper.beeps, c.beeps);
    }
}

TEST(TextCellEditors, AHugePasteEndsAtTheEditsLimit) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    editor.CellFormat().CellType = ctReal;
    f.core().Columns().Items(1).SetEditor(&editor);
    f.edit(1, 1);
    // Over a million characters, made of a piece of six that is cleaned to the four of "12.5". A
    // pasted text may hold several points, unlike a typed one.
    QString clip;
    clip.reserve(1 << 20);
    while (clip.size() < (1 << 20))
        clip += QStringLiteral("12,5x\t");
    QApplication::clipboard()->setText(clip);
    f.key(Qt::Key_V, Qt::ControlModifier);
    const QString text = EditOf(editor)->text();
    EXPECT_EQ(text.size(), EditOf(editor)->maxLength());
    EXPECT_TRUE(text.startsWith("12.512.5"));
    // One beep for the whole paste, however many characters are dropped or cut off.
    EXPECT_EQ(f.ports.beeper.beeps, 1);
    // A limit of the editor holds for pastes as well.
    editor.SetMaxLength(4);
    EditOf(editor)->clear();
    f.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(EditOf(editor)->text(), "12.5");
}

// A cell editor of at most 5 characters takes what is typed or pasted up to
// 5 code points: a surrogate pair counts once and is never cut in half.
TEST(TextCellEditors, TheEditTakesWholeCharactersUpToItsLimit) {
    // One code point, but two UTF-16 units, so size() counts it as 2.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        const char* why;
        QString before;
        QString typed;
        bool pasted;
        QString expected;
    };
    // The limit is 5 code points, so five pairs are allowed although they take 10 units. With "ab"
    // in the edit there is room for three more: the paste gives c, d and the pair, and "ef" is
    // lost.
    const Case cases[] = {
        {"a pair typed as the last character", "abcd", smile, false, "abcd" + smile},
        {"a pair typed beyond the limit", "abcde", smile, false, "abcde"},
        {"five pairs", smile.repeated(4), smile, false, smile.repeated(5)},
        {"a paste cut to its first characters", "ab", "cd" + smile + "ef", true, "abcd" + smile},
        {"a paste cut before a pair", "abc", "d" + smile + smile, true, "abcd" + smile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EditorForm f;
        TEditCellEditor editor(&f.window);
        editor.SetMaxLength(5);
        f.core().Columns().Items(2).SetEditor(&editor);
        f.core().SetCells(2, 1, c.before);
        f.edit(2, 1);
        QLineEdit* edit = EditOf(editor);
        // Setting the caret also drops the selection the editor opens with, so the new text is
        // added instead of replacing the old.
        edit->setCursorPosition(int(c.before.size()));
        if (c.pasted) {
            QApplication::clipboard()->setText(c.typed);
            f.key(Qt::Key_V, Qt::ControlModifier);
        } else {
            // A single key event carries both halves of the pair as its text, so the edit has to
            // take or refuse them together.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.typed);
            QApplication::sendEvent(edit, &key);
        }
        EXPECT_EQ(edit->text(), c.expected);
    }
}

TEST(TextCellEditors, TheEllipsisButtonIsASquareOfTheCellsHeight) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    editor.SethasElipsis(true);
    editor.SetElipsisCaption("...");
    editor.SetElipsisHint("Pick");
    int clicks = 0;
    editor.OnElipsisClick = [&](QObject*) { ++clicks; };
    f.core().Columns().Items(2).SetEditor(&editor);
    f.edit(2, 1);
    // Button() belongs to the in-place edit class, so the plain line edit is not enough here.
    auto* edit = static_cast<TEditInplace*>(editor.Editor());
    ASSERT_NE(edit->Button(), nullptr);
    const QRect cell = f.grid->CellRectCorrected(2, 1);
    const QRect button = edit->Button()->geometry();
    EXPECT_TRUE(edit->Button()->isVisible());
    EXPECT_EQ(button.size(), QSize(cell.height(), cell.height()));
    EXPECT_EQ(button.right(), cell.right());
    EXPECT_EQ(button.top(), cell.top());
    // The edit gives up the width of the button: in a cell of 80 by 20 it would be 60 wide, with
    // the button in the last 20.
    EXPECT_EQ(edit->geometry(),
              QRect(cell.topLeft(), QSize(cell.width() - cell.height(), cell.height())));
    EXPECT_EQ(edit->Button()->text(), "...");
    EXPECT_EQ(edit->Button()->toolTip(), "Pick");
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    f.key(Qt::Key_Return);
    // Closing the editor has to hide the button as well, since it is a widget of its own next to
    // the text.
    EXPECT_FALSE(edit->Button()->isVisible());
}

// The button's caption, font and hint, given before it is made or while it
// is shown.
TEST(TextCellEditors, TheEllipsisButtonTakesItsCaptionFontAndHint) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    bold.setPointSize(15);
    for (const bool whileShown : {false, true}) {
        SCOPED_TRACE(whileShown ? "while shown" : "before");
        EditorForm f;
        TEditCellEditor editor(&f.window);
        editor.SethasElipsis(true);
        f.core().Columns().Items(2).SetEditor(&editor);
        // Runs once in each pass, either before the edit is opened or after. The values therefore
        // have to be kept for a button still to be made, and also passed on to one already on
        // screen.
        const auto give = [&] {
            editor.SetElipsisCaption("..");
            editor.SetElipsisFont(bold);
            editor.SetElipsisHint("Choose");
        };
        if (!whileShown)
            give();
        f.edit(2, 1);
        auto* edit = static_cast<TEditInplace*>(editor.Editor());
        ASSERT_NE(edit->Button(), nullptr);
        if (whileShown)
            give();
        EXPECT_EQ(editor.ElipsisFont(), bold);
        EXPECT_EQ(edit->Button()->text(), "..");
        EXPECT_TRUE(edit->Button()->font().bold());
        EXPECT_EQ(edit->Button()->font().pointSize(), 15);
        EXPECT_EQ(edit->Button()->toolTip(), "Choose");
    }
}

// Both columns share one editor, so the read-only state of the locked column must not stick when
// the editor opens in the other. Neither typing nor pasting changes the locked cell, even though
// Enter closes the editor as usual.
TEST(TextCellEditors, ALockedColumnOpensReadOnly) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    f.core().Columns().Items(1).SetEditor(&editor);
    f.core().Columns().Items(2).SetEditor(&editor);
    f.core().Columns().Items(1).SetLockedForChanges(true);
    f.core().SetCells(1, 1, "fixed");
    f.edit(1, 1);
    EXPECT_TRUE(EditOf(editor)->isReadOnly());
    f.type("zz");
    QApplication::clipboard()->setText("pasted");
    f.key(Qt::Key_V, Qt::ControlModifier);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.cell(1, 1), "fixed");
    f.edit(2, 1);
    EXPECT_FALSE(EditOf(editor)->isReadOnly());
}

TEST(TextCellEditors, ArrowsLeaveAtTheEdgesOfTheText) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    for (int Col = 1; Col <= 3; ++Col)
        f.core().Columns().Items(Col).SetEditor(&editor);
    f.core().SetCells(2, 2, "abc");
    f.edit(2, 2);
    QLineEdit* edit = EditOf(editor);
    // From caret 1 the first Left goes to 0 and stays in the text; the second finds the caret at
    // the start and moves to column 1.
    edit->setCursorPosition(1);
    f.key(Qt::Key_Left);
    EXPECT_TRUE(editor.IsInEditMode()) << "inside the text Left moves the caret";
    f.key(Qt::Key_Left);
    EXPECT_FALSE(editor.IsInEditMode());
    EXPECT_EQ(f.core().Col(), 1);
    f.edit(2, 2);
    // Caret 3 is the end of "abc", so Right leaves at once. The edit pointer is still good because
    // the editor reuses its widget.
    edit->setCursorPosition(3);
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.core().Col(), 3);
    f.edit(2, 2);
    // Down leaves from anywhere in the text, as a single line has nowhere to go below.
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.core().Row(), 3);
    EXPECT_EQ(f.cell(2, 2), "abc");
}

TEST(TextCellEditors, TheMaskedEditTakesTheMaskAndLeavesOnEscape) {
    struct Case {
        const char* mask;
        const char* input;
    };
    // The middle field of the mask is dropped and the last one stays as the blank character. A
    // required digit 0 becomes Qt's 9, and an optional 9 becomes its 0, so the two trade places. L
    // turns into A, a into n, A into N and c into x; "<>" becomes "!", a leading "!" vanishes, and
    // an escaped character stays escaped.
    const Case cases[] = {
        {"00/00/0000;1;_", R"(99/99/9999;_)"},
        {"!>LL-999;0; ", R"(>AA-000; )"},
        {"<>aA\\0c", R"(!nN\0x)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(MaskToInputMask(c.mask), c.input);
    }
    EditorForm f;
    TMaskEditCellEditor editor(&f.window);
    editor.SetEditMask("000-000;1;_");
    f.core().Columns().Items(1).SetEditor(&editor);
    f.core().SetCells(1, 1, "123-456");
    f.edit(1, 1);
    auto* edit = EditOf(editor);
    EXPECT_EQ(edit->inputMask(), "999-999;_");
    const QRect cell = f.grid->CellRectCorrected(1, 1);
    // The masked edit sits one pixel inside the cell on each side, while the plain one fills it.
    EXPECT_EQ(edit->geometry(), cell.adjusted(1, 1, -1, -1));
    edit->setCursorPosition(0);
    // Under a mask a typed character overwrites the one at the caret, so "123-456" becomes
    // "923-456" and keeps its length.
    f.type("9");
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(editor.IsInEditMode());
    EXPECT_EQ(f.cell(1, 1), "923-456");
    EXPECT_EQ(f.ports.beeper.beeps, 0);
}

} // namespace

namespace {

// A key pressed and released with the text the X11 platform gives it.
void X11Key(QWidget* Target, Qt::Key Key, const QString& Text) {
    QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QApplication::sendEvent(Target, &Press);
    QKeyEvent Release(QEvent::KeyRelease, Key, Qt::NoModifier, Text);
    QApplication::sendEvent(Target, &Release);
}

TEST(TextCellEditors, X11KeyTextsStartNoEditAndReachNoCell) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    // The option is a bit number, so it is shifted before it joins the options already set.
    f.core().SetOptionsEx(
        static_cast<TGridOptionsEx>(f.core().OptionsEx() | (1U << goExImmediateEditMode)));
    f.core().Columns().Items(1).SetEditor(&editor);
    struct Case {
        const char* name;
        Qt::Key key;
        QString text;
        QString after;
    };
    // These keys carry a control character as text. Taking any non-empty text as typed input would
    // open the editor with it, and the next click would store it in the cell. Delete empties the
    // cell without opening the editor.
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, QStringLiteral("\x1b"), "P101"},
        {"Backspace", Qt::Key_Backspace, QStringLiteral("\b"), "P101"},
        {"Delete clears the selection", Qt::Key_Delete, QStringLiteral("\x7f"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled again in each pass, because the Delete case leaves the cell empty.
        f.core().SetCells(1, 1, "P101");
        f.select(1, 1);
        X11Key(f.grid, c.key, c.text);
        EXPECT_FALSE(editor.IsInEditMode());
        EXPECT_TRUE(f.core().LastChar.isNull());
        // A click elsewhere writes nothing into the cell.
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.grid->CellRect(2, 3).center());
        EXPECT_EQ(f.cell(1, 1), c.after);
    }
    // A printable text still starts the edit with it.
    f.select(1, 1);
    X11Key(f.grid, Qt::Key_7, QStringLiteral("7"));
    ASSERT_TRUE(editor.IsInEditMode());
    EXPECT_EQ(EditOf(editor)->text(), "7");
}

TEST(TextCellEditors, ASearchOpensTheEditorWithTheFoundCharactersSelected) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    f.core().Columns().Items(2).SetEditor(&editor);
    f.core().SetCells(2, 3, "P101-north");
    f.core().SetCells(3, 3, "101");
    f.select(1, 1);
    bool inside = false;
    ASSERT_TRUE(f.core().FindText("101", inside, false, false, false, true, false, false));
    EXPECT_EQ(QPoint(f.core().Col(), f.core().Row()), QPoint(2, 3));
    ASSERT_TRUE(editor.IsInEditMode());
    EXPECT_TRUE(EditOf(editor)->isVisible());
    EXPECT_EQ(EditOf(editor)->text(), "P101-north");
    EXPECT_EQ(EditOf(editor)->selectedText(), "101");
    // "101" starts at index 1 of "P101-north", so the selection marks the match and not the whole
    // text, unlike an ordinary opening.
    EXPECT_EQ(EditOf(editor)->selectionStart(), 1);
    // The next search ends the edit and goes on from the found cell.
    ASSERT_TRUE(f.core().FindText("101", inside, false, false, true, true, false, false));
    // The next match is one cell to the right. Closing the editor on the way writes its text back,
    // so the first cell is unchanged.
    EXPECT_EQ(QPoint(f.core().Col(), f.core().Row()), QPoint(3, 3));
    EXPECT_EQ(f.cell(2, 3), "P101-north");
    EXPECT_FALSE(editor.IsInEditMode()) << "a column without a text editor opens none";
}

TEST(TextCellEditors, AnEditorASearchOpenedIsLeftWithoutLeavingTheGrid) {
    EditorForm f;
    TEditCellEditor editor(&f.window);
    f.core().Columns().Items(2).SetEditor(&editor);
    f.core().SetCells(2, 2, "abc");
    bool inside = false;
    ASSERT_TRUE(f.core().FindText("b", inside, false, false, false, true, true, false));
    ASSERT_TRUE(editor.IsInEditMode());
    // This search passes true as its seventh argument, where the test above passes false, and it
    // leaves the flag set on the editor.
    EXPECT_TRUE(editor.StopRefocus);
    // Leaving for another control ends the edit without passing through the
    // grid, so the grid is not left.
    f.other->setFocus();
    EXPECT_FALSE(editor.IsInEditMode());
    EXPECT_EQ(f.cell(2, 2), "abc");
    EXPECT_EQ(f.gridExits, 0);
    // The next entry clears it.
    f.edit(2, 2);
    // An ordinary opening resets the flag, so the same change of focus now passes through the grid
    // and counts as one exit.
    EXPECT_FALSE(editor.StopRefocus);
    f.other->setFocus();
    EXPECT_EQ(f.gridExits, 1);
}

TEST(TextCellEditors, AnOpenEditorFollowsItsCellOrClosesWhenItScrollsOut) {
    EditorForm f(5, 40);
    TEditCellEditor editor(&f.window);
    f.core().Columns().Items(1).SetEditor(&editor);
    f.core().SetCells(1, 3, "kept");
    f.edit(1, 3);
    ASSERT_TRUE(editor.IsInEditMode());
    // Row 3 stays in view, so the editor keeps its text and moves along with the cell. The scroll
    // bar and SetTopRow are separate ways to scroll, and both have to move it.
    f.grid->verticalScrollBar()->setValue(1);
    EXPECT_TRUE(editor.IsInEditMode());
    EXPECT_EQ(EditOf(editor)->geometry(), f.grid->CellRectCorrected(1, 3));
    f.grid->SetTopRow(2);
    EXPECT_EQ(EditOf(editor)->geometry(), f.grid->CellRectCorrected(1, 3))
        << "the grid's own scroll";
    f.type("x");
    // Row 3 is now above the first visible row. Closing writes the typed "x", which had replaced
    // "kept", so scrolling away loses no input.
    f.grid->SetTopRow(20);
    EXPECT_FALSE(editor.IsInEditMode()) << "out of view the editor closes";
    EXPECT_FALSE(EditOf(editor)->isVisible());
    EXPECT_EQ(f.cell(1, 3), "x");
    f.grid->SetTopRow(1);
    f.edit(1, 3);
    ASSERT_TRUE(editor.IsInEditMode());
    // The same closing, this time reached through the scroll bar.
    f.grid->verticalScrollBar()->setValue(25);
    EXPECT_FALSE(editor.IsInEditMode());
    EXPECT_FALSE(EditOf(editor)->isVisible());
}

} // namespace
