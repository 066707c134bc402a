/*
 * Drives a combo box cell editor inside a grid with simulated keys and clicks and checks what
 * reaches the cell. ComboForm attaches the editor to column 2; a test stores a cell text, starts
 * the edit with edit(column, row), acts on the box or its list, and ends with Enter, Escape or a
 * key that leaves the cell. The list opens together with the edit, and BoxKey sends its key to
 * whichever of the two is in use, so tests that mean the box itself hide the list first. Other
 * tests check how split items are laid out and drawn, how wide the box grows and how text is
 * reduced to capitals.
 */
#include "ComboCellEditor.h"
#include "CellEditorTestSupport.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// The cast is not checked at run time, so the editor's widget must be a TComboInplace; a null
// Editor() stays null.
TComboInplace* BoxOf(const TComboCellEditor& Editor) {
    return static_cast<TComboInplace*>(Editor.Editor());
}

// A key where the user's goes: into the open list, else into the box.
void BoxKey(TComboInplace* Box, int Key) {
    // Asked anew for each key, because the key before may have closed the list.
    QWidget* Target = Box->view()->isVisible() ? static_cast<QWidget*>(Box->view()) : Box;
    QTest::keyClick(Target, static_cast<Qt::Key>(Key));
}

struct ComboForm : EditorForm {
    // As a member it is built after the base's window and destroyed before it, so the window it is
    // given outlives it.
    TComboCellEditor editor{&window};
    explicit ComboForm(TComboBoxStyle Style, QStringList Items = {"No", "Yes"}) {
        editor.SetStyle(Style);
        editor.SetItems(Items);
        core().Columns().Items(2).SetEditor(&editor);
    }
    TComboInplace* box() const { return BoxOf(editor); }
};

TEST(ComboCellEditor, TheListOpensOnEntryEscapeRestoresAndEnterWrites) {
    ComboForm f(TComboTxtCol::csDropDownList);
    f.core().SetCells(2, 1, "No");
    f.edit(2, 1);
    ASSERT_TRUE(f.editor.IsInEditMode());
    EXPECT_TRUE(f.box()->view()->isVisible()) << "the list is open at once";
    EXPECT_EQ(f.box()->currentText(), "No");
    // Moves the box to "Yes", so that the "No" found after Escape is a restored text and not one
    // that was never changed.
    f.box()->setCurrentIndex(1);
    BoxKey(f.box(), Qt::Key_Escape);
    EXPECT_FALSE(f.editor.IsInEditMode());
    EXPECT_EQ(f.cell(2, 1), "No") << "Escape writes back the start text";
    EXPECT_EQ(f.focus(), f.grid);
    f.edit(2, 1);
    // Moves the list's cursor alone and leaves the box's index as it is; Enter has to take over
    // the item under that cursor.
    f.box()->view()->setCurrentIndex(f.box()->model()->index(1, 0));
    BoxKey(f.box(), Qt::Key_Return);
    EXPECT_FALSE(f.editor.IsInEditMode());
    EXPECT_EQ(f.cell(2, 1), "Yes") << "Enter takes the item under the list's cursor";
    // An empty cell starts on the first item.
    f.edit(2, 2);
    EXPECT_EQ(f.box()->currentText(), "No");
    BoxKey(f.box(), Qt::Key_Return);
}

TEST(ComboCellEditor, UpAndDownStayWhileLeftAndRightLeave) {
    {
        SCOPED_TRACE("editable box");
        ComboForm f(TComboTxtCol::csDropDown, {"one", "two", "three"});
        // The middle item leaves room both ways: Down goes from "two" to "three" and Up goes back,
        // which is why the cell still holds "two" at the end.
        f.core().SetCells(2, 2, "two");
        f.edit(2, 2);
        // Closed so that the following keys go to the box and not to the list.
        f.box()->hidePopup();
        BoxKey(f.box(), Qt::Key_Down);
        EXPECT_TRUE(f.editor.IsInEditMode());
        EXPECT_EQ(f.box()->currentText(), "three");
        BoxKey(f.box(), Qt::Key_Up);
        EXPECT_TRUE(f.editor.IsInEditMode());
        // From position 1 the first Left brings the caret to 0 and the edit stays; the second
        // finds no text before the caret and moves the grid from column 2 to 1.
        f.box()->lineEdit()->setCursorPosition(1);
        BoxKey(f.box(), Qt::Key_Left);
        EXPECT_TRUE(f.editor.IsInEditMode()) << "inside the text Left moves the caret";
        BoxKey(f.box(), Qt::Key_Left);
        EXPECT_FALSE(f.editor.IsInEditMode());
        EXPECT_EQ(f.core().Col(), 1);
        EXPECT_EQ(f.cell(2, 2), "two");
    }
    // A list without an editable text has no caret to move, so one key is enough to leave, even
    // with the list open: from column 2 to 1 or 3.
    for (const int key : {Qt::Key_Left, Qt::Key_Right}) {
        SCOPED_TRACE(key == Qt::Key_Left ? "list, Left" : "list, Right");
        ComboForm f(TComboTxtCol::csDropDownList);
        f.edit(2, 1);
        BoxKey(f.box(), key);
        EXPECT_FALSE(f.editor.IsInEditMode());
        EXPECT_EQ(f.core().Col(), key == Qt::Key_Left ? 1 : 3);
    }
}

TEST(ComboCellEditor, ChoosingAnItemEndsTheEditWhenAsked) {
    ComboForm f(TComboTxtCol::csDropDownList);
    f.editor.StopEditAfterSelectItem = true;
    int changes = 0;
    f.editor.OnChange = [&](QObject* Sender) {
        EXPECT_EQ(Sender, &f.editor);
        ++changes;
    };
    f.edit(2, 1);
    QAbstractItemView* list = f.box()->view();
    ASSERT_TRUE(list->isVisible());
    const QRect yes = list->visualRect(f.box()->model()->index(1, 0));
    // visualRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, yes.center());
    // The edit may end only after further events have run, hence a wait of up to two seconds
    // instead of a check at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.editor.IsInEditMode(); }, 2000));
    EXPECT_EQ(f.cell(2, 1), "Yes");
    EXPECT_EQ(f.window.focusWidget(), f.grid);
    // At least one call is asked for, not exactly one; the number of notifications per choice is
    // left open.
    EXPECT_GE(changes, 1);
}

// The first letters of an item typed into the grid choose it: the one that
// starts the edit picks the first item it starts and the list's search goes on
// from there with the next ones.
TEST(ComboCellEditor, TypedLettersGoOnWithTheSearchTheFirstStarted) {
    struct Case {
        const char* typed;
        const char* chosen;
    };
    // The search ignores case and takes the first match: "c" stops at "Cumulative", the "h" of
    // "Cha" moves on to "Chainage", and the "o" of "co" to "Codes".
    const Case cases[] = {{"c", "Cumulative"}, {"Cha", "Chainage"}, {"co", "Codes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ComboForm f(TComboTxtCol::csDropDownList, {"Points", "Cumulative", "Chainage", "Codes"});
        f.select(2, 1);
        const QString typed = QString::fromLatin1(c.typed);
        // Just the first letter goes to the grid, since it opens the list; the rest is typed
        // there, as the user's would be. For "c" the rest is empty and no further key is sent.
        QTest::keyClicks(f.grid, typed.left(1));
        ASSERT_TRUE(f.editor.IsInEditMode());
        ASSERT_TRUE(f.box()->view()->isVisible());
        QTest::keyClicks(f.box()->view(), typed.mid(1));
        BoxKey(f.box(), Qt::Key_Return);
        EXPECT_EQ(f.cell(2, 1), QString::fromLatin1(c.chosen));
    }
}

TEST(ComboCellEditor, ALockedColumnShowsTheListButKeepsItsValue) {
    ComboForm f(TComboTxtCol::csDropDownList);
    f.core().Columns().Items(2).SetLockedForChanges(true);
    f.core().SetCells(2, 1, "No");
    f.edit(2, 1);
    EXPECT_TRUE(f.box()->view()->isVisible());
    // The box accepts the other item; the lock shows when Enter leaves the cell at "No".
    f.box()->setCurrentIndex(1);
    BoxKey(f.box(), Qt::Key_Return);
    EXPECT_EQ(f.cell(2, 1), "No");
}

TEST(ComboCellEditor, SplitItemsLineUpInTwoColumns) {
    ComboForm f(TComboTxtCol::csDropDownList, {"a;first", "bbbb;second"});
    // Setting a separator also switches the style to owner drawing, although the form asked for a
    // plain list.
    f.editor.SetSeparatorChar(u';');
    EXPECT_EQ(f.editor.GetStyle(), TComboTxtCol::csOwnerDrawFixed);
    QFont font = f.grid->font();
    font.setPointSize(9);
    f.core().Columns().Items(2).SetFont(font, Qt::black);
    f.edit(2, 1);
    TComboInplace* box = f.box();
    ASSERT_TRUE(box->HasSeparation());
    EXPECT_EQ(box->ItemsLeft(), (QStringList{"a", "bbbb"}));
    // The right part keeps its separator, so the two parts joined give the item again.
    EXPECT_EQ(box->ItemsRight(), (QStringList{";first", ";second"}));
    // The left column is as wide as its widest entry, measured in the box's own font.
    EXPECT_EQ(box->MaxLenLeft(), QFontMetrics(box->font()).horizontalAdvance("bbbb"));
    // Nine points are 9 * 96 / 72 = 12 pixels just at 96 ppi, so the height is checked at that
    // density alone.
    if (f.core().PPI() == 96) {
        EXPECT_EQ(box->ItemHeight(), 15) << "|2 x -12 + 9| for a 9-point font";
    }
    const QRect first(0, 0, 200, 15);
    const QRect second(0, 15, 200, 15);
    // Two rows with left texts of different length must get the same RightX, because it is counted
    // from the common left column width and not from each item's own text.
    const auto a = LayoutComboItem(first, 12, 14, 96, false, false, box->MaxLenLeft());
    const auto b = LayoutComboItem(second, 12, 14, 96, false, false, box->MaxLenLeft());
    EXPECT_EQ(a.RightX, b.RightX) << "the separators line up";
    EXPECT_EQ(a.RightX, a.Text.x() + box->MaxLenLeft());
    EXPECT_EQ(a.Text, QPoint(2, 0));
    // A swatch of the font height + 2 moves the text 5 pixels past it.
    const auto swatch = LayoutComboItem(second, 12, 14, 192, true, true, 0);
    // At 192 ppi the margin of 2 pixels becomes 4. The side is 12 + 2 = 14, and the top works out
    // as 15 + 7 - 6 - 1 = 15, the top of the row.
    EXPECT_EQ(swatch.Swatch, QRect(4, 15 + 7 - 6 - 1, 14, 14));
    // The 5 pixels after the swatch double to 10, so x is 4 + 14 + 10 + 4 + 2 = 34; y is 15 - 2 =
    // 13, above the row's top.
    EXPECT_EQ(swatch.Text, QPoint(4 + 14 + 10 + 4 + 2, 15 + 0 - 2));
    // The bright colour gets a black frame. For the dark one the flag decides: white when it is
    // true, the colour itself when it is false.
    EXPECT_EQ(SwatchFrameColor(QColor(200, 10, 10), false), QColor(Qt::black));
    EXPECT_EQ(SwatchFrameColor(QColor(10, 10, 10), true), QColor(Qt::white));
    EXPECT_EQ(SwatchFrameColor(QColor(10, 10, 10), false), QColor(10, 10, 10));
    BoxKey(box, Qt::Key_Escape);
    // New items are split again.
    f.editor.SetItems({"x;1", "y;22", "zz"});
    f.edit(2, 1);
    // This is still the pointer from the first edit, so the test also relies on the editor keeping
    // one box from edit to edit.
    EXPECT_EQ(box->ItemsLeft(), (QStringList{"x", "y", "zz"}));
    // An item without a separator goes whole into the left part, and its right part is the bare
    // separator.
    EXPECT_EQ(box->ItemsRight(), (QStringList{";1", ";22", ";"}));
    // Another style ends the split.
    BoxKey(box, Qt::Key_Escape);
    f.editor.SetStyle(TComboTxtCol::csDropDownList);
    EXPECT_TRUE(f.editor.SeparatorChar().isNull());
    EXPECT_FALSE(box->HasSeparation());
}

TEST(ComboCellEditor, OwnerDrawnItemsCallTheDrawHookFromWhereTheTextStarts) {
    ComboForm f(TComboTxtCol::csDropDownList, {"a;first", "bbbb;second"});
    f.editor.SetSeparatorChar(u';');
    f.edit(2, 1);
    QAbstractItemView* list = f.box()->view();
    ASSERT_TRUE(list->isVisible());
    // Keyed by item, so an item painted twice counts once and the size is the number of different
    // items drawn.
    std::map<int, QRect> drawn;
    f.box()->OnDrawItem = [&](QObject* Control, QPainter& Canvas, int Index, const QRect& Rect,
                              QStyle::State) {
        EXPECT_EQ(Control, f.box());
        EXPECT_TRUE(Canvas.isActive());
        drawn[Index] = Rect;
    };
    // Grabbing paints the viewport at once, so the hook has run for the visible items before the
    // next line.
    list->viewport()->grab();
    ASSERT_EQ(drawn.size(), 2U);
    for (const auto& [index, rect] : drawn) {
        const QRect item = list->visualRect(f.box()->model()->index(index, 0));
        // The hook's rectangle starts 2 pixels in, where the text begins, and otherwise reaches to
        // the item's far corner.
        EXPECT_EQ(rect.left(), item.left() + 2) << index;
        EXPECT_EQ(rect.bottomRight(), item.bottomRight()) << index;
    }
    // The hook refers to the local map, which is destroyed before the form, so the list is closed
    // while the map still exists.
    BoxKey(f.box(), Qt::Key_Escape);
}

TEST(ComboCellEditor, ADoubleClickReachesTheFormInEveryStyle) {
    for (const TComboBoxStyle style : {TComboTxtCol::csDropDown, TComboTxtCol::csDropDownList}) {
        SCOPED_TRACE(style == TComboTxtCol::csDropDown ? "editable" : "list");
        ComboForm f(style);
        f.core().SetCells(2, 1, "Yes");
        std::vector<QString> clicks;
        f.editor.OnDblClickCombo = [&](QObject* Sender, const QString& Text) {
            EXPECT_EQ(Sender, f.box());
            clicks.push_back(Text);
        };
        f.edit(2, 1);
        f.box()->hidePopup();
        // In the editable style the line edit lies over the box and receives the mouse, so the
        // double click has to go there.
        QWidget* target = f.box();
        if (f.box()->lineEdit() != nullptr)
            target = f.box()->lineEdit();
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
        EXPECT_EQ(clicks, std::vector<QString>{"Yes"});
        // On an item of the open list: that item's text.
        clicks.clear();
        f.box()->showPopup();
        QAbstractItemView* list = f.box()->view();
        const QPoint no = list->visualRect(f.box()->model()->index(0, 0)).center();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, no);
        // Stops the test here if no call came, because back() on an empty vector is undefined.
        ASSERT_FALSE(clicks.empty());
        EXPECT_EQ(clicks.back(), "No");
        // A double click on an item chooses it but does not end the edit; Enter still has to write
        // it.
        EXPECT_TRUE(f.editor.IsInEditMode());
        f.box()->hidePopup();
        BoxKey(f.box(), Qt::Key_Return);
        EXPECT_EQ(f.cell(2, 1), "No");
    }
}

TEST(ComboCellEditor, AutoWidthGrowsToTheLeftWhenAlignedRight) {
    ComboForm f(TComboTxtCol::csDropDownList,
                {"short", "a much longer item than the cell is wide"});
    f.editor.DropDownStyle = dsAuto;
    f.editor.HorizAlign = haRight;
    f.edit(2, 1);
    const QRect cell = f.grid->CellRectCorrected(2, 1);
    const QRect box = f.box()->geometry();
    EXPECT_GT(box.width(), cell.width());
    // With the right edges equal, the extra width can only lie to the left of the cell.
    EXPECT_EQ(box.right(), cell.right());
    EXPECT_LE(box.height(), cell.height());
    BoxKey(f.box(), Qt::Key_Escape);
    // Fixed width keeps the cell's.
    f.editor.DropDownStyle = dsFixed;
    f.edit(2, 1);
    EXPECT_EQ(f.box()->geometry().width(), cell.width());
    BoxKey(f.box(), Qt::Key_Escape);
}

TEST(ComboCellEditor, OnlyUpperCaseLettersAreWritten) {
    struct Case {
        QString text, upper;
    };
    // Digits, signs, spaces and small letters are dropped, and capitals outside ASCII are kept:
    // "CNT-M3D" becomes "CNTMD".
    const Case cases[] = {
        {"Abc d-E", "AE"},
        {"CNT-M3D", "CNTMD"},
        {QString::fromUtf8("\u00c9t\u00c9 \u0416\u0436"), QString::fromUtf8("\u00c9\u00c9\u0416")},
        {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(UpperCaseLetters(c.text), c.upper);
    }
    ComboForm f(TComboTxtCol::csDropDown, {"CAR", "CNT-M3D"});
    f.editor.AddOnlyUpperCase = true;
    // With AddOnlyUpperCase the items are compared in their reduced form, so "CNTMD" finds the
    // second item while its full text finds none.
    EXPECT_EQ(f.editor.FindIndex("CNTMD"), 1);
    EXPECT_EQ(f.editor.FindIndex("CNT-M3D"), -1);
    f.edit(2, 1);
    f.box()->hidePopup();
    f.box()->lineEdit()->clear();
    QTest::keyClicks(f.box(), "Abc d-E");
    // The box shows the text as typed; the reduction to "AE" happens when the cell is written.
    EXPECT_EQ(f.box()->currentText(), "Abc d-E");
    BoxKey(f.box(), Qt::Key_Return);
    EXPECT_EQ(f.cell(2, 1), "AE");
}

TEST(ComboCellEditor, HugeListsOpenAndStayWithinTheScreen) {
    QStringList items;
    for (int i = 0; i < 10000; ++i)
        items << QStringLiteral("item %1").arg(i);
    // Comes after items 0 to 9999, so its index is 10000. Its length would make an automatic width
    // far larger than a screen.
    items << QString(100000, u'W');
    ComboForm f(TComboTxtCol::csDropDownList, items);
    f.editor.DropDownStyle = dsAuto;
    // A space splits each "item n" in two, so the whole list also goes through the splitting; the
    // last item has no space.
    f.editor.SetSeparatorChar(u' ');
    f.core().SetCells(2, 1, items.last());
    f.edit(2, 1);
    ASSERT_TRUE(f.editor.IsInEditMode());
    EXPECT_TRUE(f.box()->view()->isVisible());
    EXPECT_EQ(f.box()->currentIndex(), 10000);
    EXPECT_LE(f.box()->width(), f.box()->screen()->geometry().width());
    // Scrolling down and repainting at once makes the list draw the huge last item within the
    // test.
    f.box()->view()->scrollToBottom();
    f.box()->view()->viewport()->repaint();
    BoxKey(f.box(), Qt::Key_Return);
    EXPECT_EQ(f.cell(2, 1), items.last());
}

} // namespace
