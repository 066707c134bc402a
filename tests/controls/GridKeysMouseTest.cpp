/*
 * Checks how a shown grid reacts to keys, mouse, wheel, context menus, focus changes and tool
 * tips. Keys and focus events go to the grid widget, while mouse and wheel events go to its
 * viewport in viewport coordinates. The results are read back from the cursor, the selection, the
 * first visible row and the core's cells, and recording ports take the beeps and the screen cursor
 * changes. Many tests run as a chain in which each step starts from the state the step before
 * left, so the order of the calls matters.
 */
#include "GridColumns.h"
#include "GridTestSupport.h"
#include "GridWidgetSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GridKeysMouse, DownInTheLastRowAppendsARowOnlyInAFreeGrid) {
    ShownGrid g(4, 3);
    g.grid->SetOptions(g.grid->Options() | goEditing);
    // Collects the column and row count of each size event, so that a repeated report shows up as
    // an extra entry.
    std::vector<QPoint> sizes;
    g.core().OnSizeChanged = [&](int Cols, int Rows) { sizes.emplace_back(Cols, Rows); };
    g.grid->MarkSelection(2, 2, 2, 2);
    g.core().SetCells(2, 2, "kept");
    g.key(Qt::Key_Down);
    EXPECT_EQ(g.core().RowCount(), 4);
    EXPECT_EQ(g.cursor(), QPoint(2, 3));
    // The cell above holds "kept", so this also shows that the new row does not copy the row it
    // was added from.
    EXPECT_TRUE(g.core().RowIsEmpty(3));
    ASSERT_EQ(sizes.size(), 1U) << "one size event, the grown count reported once";
    EXPECT_EQ(sizes[0], QPoint(4, 4));
    // Right in the last column of the last row goes to the new row's first data column.
    g.grid->MarkSelection(3, 3, 3, 3);
    g.key(Qt::Key_Right);
    EXPECT_EQ(g.core().RowCount(), 5);
    EXPECT_EQ(g.cursor(), QPoint(1, 4));
    // A fixed row count adds nothing.
    g.core().SetMaxRowCount(5);
    g.key(Qt::Key_Down);
    EXPECT_EQ(g.core().RowCount(), 5);
    EXPECT_EQ(g.cursor(), QPoint(1, 4));
    // Without goEditing nothing is added either.
    ShownGrid plain(4, 3);
    plain.grid->MarkSelection(1, 2, 1, 2);
    plain.key(Qt::Key_Down);
    EXPECT_EQ(plain.core().RowCount(), 3);
}

// A tool bar's add: the row is there at once (the scroll range follows it
// before any repaint), under the cursor in its first data cell, and the grid
// holds the focus.
TEST(GridKeysMouse, AToolBarsAddShowsTheRowAndTakesTheFocus) {
    ShownGrid on(3, 20, QSize(300, 150));
    ASSERT_TRUE(on.exposed);
    on.grid->MoveCursor(2, 19, false);
    QApplication::processEvents();
    // Read after the events have settled, so the difference checked later comes from the insert
    // alone.
    const int maximum = on.grid->verticalScrollBar()->maximum();
    // The focus is taken away first, so that having it at the end proves that the insert took it.
    on.grid->clearFocus();
    // The row goes in at index 19 and pushes the old last row to 20, so the cursor at 1,19 stands
    // on the new row.
    on.grid->InsertRowFocused(19);
    EXPECT_EQ(on.core().RowCount(), 21);
    EXPECT_EQ(on.cursor(), QPoint(1, 19));
    EXPECT_EQ(on.grid->verticalScrollBar()->maximum(), maximum + 1);
    EXPECT_FALSE(on.grid->CellRect(1, 19).isEmpty()) << "in view";
    EXPECT_TRUE(on.grid->hasFocus());
}

// A grid low on a scrolling page: the page scrolls to the added row.
TEST(GridKeysMouse, AToolBarsAddBringsThePageToTheRow) {
    QScrollArea page;
    page.resize(300, 200);
    // The page takes ownership of the content with setWidget, and the content owns the grid, so
    // both are freed with the page.
    auto* content = new QWidget;
    auto* grid = new TXStringGrid(content);
    grid->Core().SetColCount(3);
    grid->Core().SetRowCount(3);
    // At y = 600 the grid starts far below the 200 px high page, so the row cannot be in view
    // unless the page scrolls.
    grid->setGeometry(0, 600, 280, 150);
    content->resize(280, 800);
    page.setWidget(content);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_EQ(page.verticalScrollBar()->value(), 0);
    grid->InsertRowFocused(1);
    // The cell is mapped into the page's coordinates, which are also those of the viewport's
    // geometry it is compared with.
    const QRect cell(grid->viewport()->mapTo(&page, grid->CellRect(1, 1).topLeft()),
                     grid->CellRect(1, 1).size());
    EXPECT_TRUE(page.viewport()->geometry().contains(cell))
        << cell.y() << " in " << page.viewport()->height();
}

TEST(GridKeysMouse, KeyboardNavigationOfTheBaseGrid) {
    ShownGrid g(6, 40, QSize(400, 300));
    // With goTabs the Tab key moves through the cells, which the last steps of the table need.
    g.grid->SetOptions(g.grid->Options() | goTabs);
    // A page step moves by one row less than is visible.
    const int page = g.grid->VisibleRowCount() - 1;
    // With a smaller page a page step could hardly be told from a few single steps.
    ASSERT_GT(page, 2);
    struct Step {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QPoint cursor;
    };
    // Each step continues from the cursor of the step before. The grid has 6 columns and 40 rows,
    // so the last data cell is 5,39.
    const Step steps[] = {
        {"right", Qt::Key_Right, Qt::NoModifier, {2, 1}},
        {"down", Qt::Key_Down, Qt::NoModifier, {2, 2}},
        {"up at 2", Qt::Key_Up, Qt::NoModifier, {2, 1}},
        {"up stops at the first data row", Qt::Key_Up, Qt::NoModifier, {2, 1}},
        {"left", Qt::Key_Left, Qt::NoModifier, {1, 1}},
        {"left stops at the first data column", Qt::Key_Left, Qt::NoModifier, {1, 1}},
        {"end", Qt::Key_End, Qt::NoModifier, {5, 1}},
        {"home", Qt::Key_Home, Qt::NoModifier, {1, 1}},
        {"page down", Qt::Key_PageDown, Qt::NoModifier, {1, 1 + page}},
        {"page up", Qt::Key_PageUp, Qt::NoModifier, {1, 1}},
        {"ctrl end", Qt::Key_End, Qt::ControlModifier, {5, 39}},
        {"ctrl home", Qt::Key_Home, Qt::ControlModifier, {1, 1}},
        {"ctrl page down", Qt::Key_PageDown, Qt::ControlModifier, {1, 39}},
        {"ctrl page up", Qt::Key_PageUp, Qt::ControlModifier, {1, 1}},
        {"tab", Qt::Key_Tab, Qt::NoModifier, {2, 1}},
        {"shift tab", Qt::Key_Backtab, Qt::ShiftModifier, {1, 1}},
        {"shift tab wraps up", Qt::Key_Backtab, Qt::ShiftModifier, {1, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        g.key(s.key, s.mods);
        EXPECT_EQ(g.cursor(), s.cursor);
        // Without Shift the selection has to shrink to the cursor cell after every move.
        EXPECT_TRUE(GridRectIsCell(g.grid->SelRect()));
        // The cursor row is always shown.
        EXPECT_FALSE(g.grid->CellRect(g.cursor().x(), g.cursor().y()).isEmpty());
    }
    // Tab at the row end wraps to the next row's first data column.
    g.grid->MarkSelection(5, 3, 5, 3);
    g.key(Qt::Key_Tab);
    EXPECT_EQ(g.cursor(), QPoint(1, 4));
    // Shift extends from the anchor with goRangeSelect.
    g.key(Qt::Key_Down, Qt::ShiftModifier);
    g.key(Qt::Key_Right, Qt::ShiftModifier);
    // The anchor stays at 1,4, where Tab had left the cursor, and the cursor is the moving corner
    // at 2,5.
    EXPECT_TRUE(GridRectEquals(g.grid->SelRect(), MakeGridRect(1, 4, 2, 5)));
    EXPECT_EQ(g.cursor(), QPoint(2, 5));
    g.grid->SetOptions(g.grid->Options() & ~goRangeSelect);
    // Without goRangeSelect Shift is ignored, and the block from above collapses to one cell.
    g.key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(GridRectIsCell(g.grid->SelRect()));
}

// While a popup menu is set, its items decide what a shortcut does; the grid's own copying works
// only without a menu.
TEST(GridKeysMouse, CopyShortcutCopiesOnlyWithoutAPopupMenu) {
    ShownGrid g;
    TFakeClipboard clipboard;
    g.core().SetClipboardPort(&clipboard);
    g.core().SetCells(1, 1, "a");
    g.grid->MarkSelection(1, 1, 1, 1);
    QMenu menu;
    int copies = 0;
    QAction* copy = menu.addAction("Copy");
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QObject::connect(copy, &QAction::triggered, [&] {
        ++copies;
        // The menu item does the copying itself, so a second copy by the grid would not show in
        // the text. The counter shows that the item was clicked once.
        g.core().CopySelectionToClipBoard();
    });
    int finds = 0;
    QAction* find = menu.addAction("Find");
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    QObject::connect(find, &QAction::triggered, [&] { ++finds; });
    int nexts = 0;
    QAction* next = menu.addAction("Find next");
    next->setShortcut(QKeySequence(Qt::Key_F3));
    QObject::connect(next, &QAction::triggered, [&] { ++nexts; });
    g.grid->SetPopupMenu(&menu);
    g.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 1) << "the menu's item copies, and only it";
    EXPECT_EQ(clipboard.Held, "a");
    g.key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(finds, 1) << "Ctrl+F clicks the menu item of that shortcut";
    g.key(Qt::Key_F3);
    g.key(Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(nexts, 2) << "F3, alone or with Ctrl, clicks the item of F3";
    find->setEnabled(false);
    g.key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(finds, 1) << "a disabled item is not clicked";
    // A key acts when pressed: a user lets Ctrl go before the letter, or the
    // release reaches another widget.
    find->setEnabled(true);
    // Press and release are sent apart here, and the release comes without Ctrl, to show that the
    // press alone triggers the item.
    QTest::keyPress(g.grid.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(finds, 2);
    QTest::keyRelease(g.grid.get(), Qt::Key_F, Qt::NoModifier);
    EXPECT_EQ(finds, 2) << "once";
    // A menu without an item of the shortcut copies nothing: its items decide.
    copy->setShortcut(QKeySequence());
    g.core().SetCells(1, 1, "b");
    g.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 1);
    // The cell holds "b" by now, so the old "a" in the clipboard shows that nothing was copied.
    EXPECT_EQ(clipboard.Held, "a");
    g.grid->SetPopupMenu(nullptr);
    g.core().SetCells(1, 1, "c");
    g.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.Held, "c");
    // Paste and delete through the keys.
    clipboard.Held = "p\tq";
    // The tab in the held text separates cells, so "p" lands in the cursor cell and "q" in the
    // column to its right.
    g.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g.core().Cells(1, 1), "p");
    EXPECT_EQ(g.core().Cells(2, 1), "q");
    g.key(Qt::Key_Delete);
    EXPECT_TRUE(g.grid->SelectionIsEmpty());
    // The clipboard is declared after the grid and destroyed before it, so the port is taken out
    // first.
    g.core().SetClipboardPort(nullptr);
}

TEST(GridKeysMouse, RightClickAndTheMenuKeyShowThePopupMenu) {
    ShownGrid g;
    QMenu menu;
    menu.addAction("Copy");
    g.grid->SetPopupMenu(&menu);
    const QPoint at = g.centre(2, 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, g.view()->mapToGlobal(at));
    QApplication::sendEvent(g.view(), &click);
    EXPECT_TRUE(menu.isVisible()) << "a right click shows the menu";
    // The menu opens with its corner at the point; one pixel further in avoids testing the very
    // border.
    EXPECT_TRUE(menu.geometry().contains(g.view()->mapToGlobal(at) + QPoint(1, 1)));
    menu.close();
    // The cursor goes to another cell than the one clicked, so the menu key can be seen to use the
    // cursor and not the last mouse position.
    g.grid->MarkSelection(3, 1, 3, 1);
    g.key(Qt::Key_Menu);
    EXPECT_TRUE(menu.isVisible()) << "the menu key shows it at the cursor cell";
    EXPECT_TRUE(menu.geometry().contains(g.view()->mapToGlobal(g.centre(3, 1)) + QPoint(1, 1)));
    menu.close();
}

TEST(GridKeysMouse, AContextPopupHandlerIsAskedAndMayShowNone) {
    ShownGrid g;
    QMenu menu;
    menu.addAction("Copy");
    g.grid->SetPopupMenu(&menu);
    std::vector<bool> asked;
    bool refuse = false;
    // The handler learns whether the mouse or the key asked, and setting Handled to true keeps the
    // grid from showing its menu.
    g.grid->OnContextPopup = [&](QPoint, bool ByMouse, bool& Handled) {
        asked.push_back(ByMouse);
        Handled = refuse;
    };
    const QPoint at = g.centre(2, 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, g.view()->mapToGlobal(at));
    QApplication::sendEvent(g.view(), &click);
    // Closed here so that the later check for an invisible menu speaks only of the refused
    // request.
    menu.close();
    refuse = true;
    g.key(Qt::Key_Menu);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

TEST(GridKeysMouse, ANewGridThatFitsItsWindowShowsNoScrollBars) {
    ShownGrid g(4, 5);
    EXPECT_FALSE(g.grid->verticalScrollBar()->isVisible());
    EXPECT_FALSE(g.grid->horizontalScrollBar()->isVisible());
    ShownGrid tall(4, 40);
    EXPECT_TRUE(tall.grid->verticalScrollBar()->isVisible());
    // The vertical bar takes some of the width, but the four columns must still fit without a
    // horizontal one.
    EXPECT_FALSE(tall.grid->horizontalScrollBar()->isVisible());
}

TEST(GridKeysMouse, NoExitOrEnterAroundTheGridsOwnEditor) {
    ShownGrid g;
    int exits = 0, enters = 0;
    g.grid->OnExit = [&] { ++exits; };
    g.grid->OnEnter = [&] { ++enters; };
    // A child of the viewport stands for a cell editor. Focus passing between it and the grid
    // stays inside the grid.
    auto* editor = new QLineEdit(g.view());
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    g.grid->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(enters, 0);
    // A popup taking the focus is no exit either.
    QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
    // The event is sent by hand because the reason it carries is what the grid has to tell apart.
    QCoreApplication::sendEvent(g.grid.get(), &popupOut);
    EXPECT_EQ(exits, 0);
    // Tabbing away and back is an exit and an enter.
    QFocusEvent tabOut(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(g.grid.get(), &tabOut);
    QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(g.grid.get(), &tabIn);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(enters, 1);
}

TEST(GridKeysMouse, DragSelectsAndScrollsPastTheEdge) {
    ShownGrid g(4, 100, QSize(300, 200));
    QTest::mousePress(g.view(), Qt::LeftButton, Qt::NoModifier, g.centre(1, 1));
    // QTest::mouseMove takes no buttons, so the move is built by hand with the left button held;
    // without it this would not be a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(g.centre(2, 3)), QPointF(), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.view(), &move);
    EXPECT_TRUE(GridRectEquals(g.grid->SelRect(), MakeGridRect(1, 1, 2, 3)));
    const int top = g.grid->TopRow();
    // 20 px below the viewport, in the column of the last drag position.
    const QPoint below(g.centre(2, 3).x(), g.view()->height() + 20);
    // The pointer stays at the same point; each further move event past the edge may scroll on and
    // extend the selection.
    for (int step = 0; step < 10; ++step) {
        QMouseEvent past(QEvent::MouseMove, QPointF(below), QPointF(), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(g.view(), &past);
    }
    EXPECT_GT(g.grid->TopRow(), top);
    // The anchor row stays at 1 although it has scrolled out of view, while the bottom follows the
    // drag.
    EXPECT_EQ(g.grid->SelRect().Top, 1);
    EXPECT_GT(g.grid->SelRect().Bottom, 3);
    QTest::mouseRelease(g.view(), Qt::LeftButton, Qt::NoModifier, below);
}

TEST(GridKeysMouse, ColumnSizingAndMovingByMouse) {
    ShownGrid g(4, 5);
    g.grid->SetOptions(g.grid->Options() | goColMoving);
    const QRect header = g.grid->CellRect(1, 0);
    // The first pixel after the cell, on the line between columns 1 and 2, is where a press begins
    // sizing instead of moving.
    const QPoint edge(header.left() + header.width(), header.center().y());
    QTest::mousePress(g.view(), Qt::LeftButton, Qt::NoModifier, edge);
    QMouseEvent drag(QEvent::MouseMove, QPointF(edge + QPoint(30, 0)), QPointF(), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.view(), &drag);
    QTest::mouseRelease(g.view(), Qt::LeftButton, Qt::NoModifier, edge + QPoint(30, 0));
    // The column starts at 64 px and the drag adds 30.
    EXPECT_EQ(g.core().ColWidths(1), 94);
    g.core().SetCells(1, 0, "first");
    QTest::mouseMove(g.view(), g.centre(1, 0));
    QTest::mousePress(g.view(), Qt::LeftButton, Qt::NoModifier, g.centre(1, 0));
    // Released over column 3 without a move in between, so the place of the release decides where
    // the column goes.
    QTest::mouseRelease(g.view(), Qt::LeftButton, Qt::NoModifier, g.centre(3, 0));
    EXPECT_EQ(g.core().Cells(3, 0), "first");
    // The width of 94 from the sizing above travels with the column, just as its title does.
    EXPECT_EQ(g.core().ColWidths(3), 94);
}

TEST(GridKeysMouse, WheelMovesTheCursorAndShiftWheelScrolls) {
    ShownGrid g(4, 60);
    const QPoint at = g.centre(2, 2);
    g.grid->MarkSelection(2, 2, 2, 2);
    // A delta of -120 is one notch of the wheel towards the user.
    QWheelEvent down(QPointF(at), QPointF(g.view()->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(g.view(), &down);
    EXPECT_EQ(g.cursor(), QPoint(2, 3));
    QWheelEvent shifted(QPointF(at), QPointF(g.view()->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(g.view(), &shifted);
    EXPECT_EQ(g.cursor(), QPoint(2, 3));
    // Shift leaves the cursor alone and moves the view by one row, from 1 to 2.
    EXPECT_EQ(g.grid->TopRow(), 2);
    // The scroll bar jumps in whole rows.
    g.grid->verticalScrollBar()->setValue(g.grid->verticalScrollBar()->maximum());
    EXPECT_FALSE(g.grid->CellRect(1, 59).isEmpty());
    // The bar counts the scrollable rows from 0, while the row index includes the one fixed row,
    // hence + 1.
    EXPECT_EQ(g.grid->TopRow(), g.grid->verticalScrollBar()->maximum() + 1);
}

TEST(GridKeysMouse, EmptyAndDisabledGridsIgnoreInput) {
    ShownGrid g(2, 2);
    g.grid->setEnabled(false);
    g.click(1, 1);
    // Row 1 is the last row, but a disabled grid must neither move the cursor nor add a row.
    g.key(Qt::Key_Down);
    EXPECT_EQ(g.cursor(), QPoint(1, 1));
    EXPECT_EQ(g.core().RowCount(), 2);
    g.grid->setEnabled(true);
    // Clicks outside the cells and on the fixed corner of a grid without
    // data rows do nothing.
    QTest::mouseClick(g.view(), Qt::LeftButton, Qt::NoModifier, QPoint(390, 290));
    // Two columns of 64 px with their lines end at about 130 px, so a click at x = 390 hits no
    // cell.
    EXPECT_EQ(g.cursor(), QPoint(1, 1));
}

TEST(GridKeysMouse, RefusedTypedCharacterBeeps) {
    ShownGrid g;
    g.grid->SetOptions(g.grid->Options() | goEditing);
    TCellEditor real;
    real.CellFormat().CellType = ctReal;
    g.core().Columns().Items(1).SetEditor(&real);
    g.grid->MarkSelection(1, 1, 1, 1);
    QTest::keyClicks(g.grid.get(), "x");
    EXPECT_EQ(g.ports.beeper.beeps, 1);
    // A refused character must not be remembered as the last one typed; the accepted "7" is, and
    // it adds no beep.
    EXPECT_TRUE(g.core().LastChar.isNull());
    QTest::keyClicks(g.grid.get(), "7");
    EXPECT_EQ(g.core().LastChar, QChar(u'7'));
    EXPECT_EQ(g.ports.beeper.beeps, 1);
    // Detached because the editor, declared after the grid, is destroyed first.
    g.core().Columns().Items(1).SetEditor(nullptr);
}

TEST(GridKeysMouse, EnterStepsAnImageCellAndDeleteEmptiesIt) {
    ShownGrid g;
    TXStringColumnItem& item = g.core().Columns().Items(2);
    // These strings are what the cell stores; the pixmaps set next belong to them by position, so
    // there are three of each.
    item.SetImagesStrings({"A", "B", "C"});
    g.grid->SetColumnImages(2, {QPixmap(8, 8), QPixmap(8, 8), QPixmap(8, 8)});
    g.grid->MarkSelection(2, 1, 2, 1);
    g.key(Qt::Key_Return);
    EXPECT_EQ(g.core().Cells(2, 1), "B") << "an empty cell takes the first image, then steps";
    // The first Enter also puts the column into editing, which is the state that Escape ends
    // below.
    EXPECT_EQ(item.ImageEditMode(), emEditing);
    EXPECT_TRUE(g.core().Modified);
    g.key(Qt::Key_Return);
    EXPECT_EQ(g.core().Cells(2, 1), "C");
    g.key(Qt::Key_Escape);
    EXPECT_EQ(item.ImageEditMode(), emStop);
    g.key(Qt::Key_Delete);
    EXPECT_TRUE(g.core().Cells(2, 1).isEmpty());
    // Enter elsewhere shrinks a block to the cursor cell.
    g.grid->MarkSelection(1, 1, 3, 3);
    g.key(Qt::Key_Return);
    EXPECT_TRUE(GridRectIsCell(g.grid->SelRect()));
}

// Escape in a grid with the focus closes the grid's form (the window system
// hands Escape over with the text U+001B); an image column in editing keeps
// it.
TEST(GridKeysMouse, EscapeTheGridDoesNotUseClosesItsForm) {
    // This test builds its own form without ShownGrid, so it installs the ports itself, before any
    // widget exists.
    InstalledRecordingPorts ports;
    QDialog form;
    auto* grid = new TXStringGrid(&form);
    grid->Core().SetColCount(3);
    grid->Core().SetRowCount(3);
    grid->SetOptions(grid->Options() | goEditing);
    grid->Core().Columns().Items(2).SetImagesStrings({"A", "B"});
    grid->SetColumnImages(2, {QPixmap(8, 8), QPixmap(8, 8)});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grid->setFocus();
    grid->MarkSelection(2, 1, 2, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(grid->Core().Columns().Items(2).ImageEditMode(), emEditing);
    // The image column is in editing, so the grid uses up this Escape to end it and the form does
    // not get to see the key.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible()) << "the image column used the key";
    // Moves to a plain text column, where the grid has no use for Escape.
    grid->MarkSelection(1, 1, 1, 1);
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_Escape, char(0x1b), Qt::NoModifier);
    EXPECT_FALSE(form.isVisible());
    // An unused key goes on to the parent, and QDialog answers Escape by rejecting.
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(GridKeysMouse, CellCenterToMouseComputesTheScreenPoint) {
    ShownGrid g;
    g.grid->CellCenterToMouse(2, 3);
    EXPECT_EQ(g.grid->LastCursorPos(), g.view()->mapToGlobal(g.grid->CellRect(2, 3).center()));
    g.grid->CellCenterToMouse(2, 300);
    // Row 300 has no cell in view, so the centre of the viewport is used instead.
    EXPECT_EQ(g.grid->LastCursorPos(), g.view()->mapToGlobal(g.view()->rect().center()));
    const QRect cell = g.grid->CellRect(2, 3);
    // The corner is left + width and not QRect::right(), which lies one pixel further left. The
    // false leaves the point unmapped to the screen.
    EXPECT_EQ(g.grid->GetCellPoint(2, 3, pptBottomRight, false),
              QPoint(cell.left() + cell.width(), cell.top() + cell.height()));
}

TEST(GridKeysMouse, SortShowsTheHourglassAndDetachesTheSelectHandler) {
    ShownGrid g(3, 5);
    // Rows 1 to 4 get 4, 3, 2, 1, so an ascending sort has to reverse them.
    for (int row = 1; row < 5; ++row)
        g.core().SetCells(1, row, QString::number(5 - row));
    int asked = 0;
    g.grid->OnSelectCell = [&](int, int, bool&) { ++asked; };
    g.grid->SortTable(1, -1, cstText, cstNone, true, true);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(g.core().Cells(1, 1), "1");
    EXPECT_EQ(g.ports.cursor.cursor, TScreenCursor::crDefault);
    // One change sets the hourglass and one puts the default back.
    EXPECT_EQ(g.ports.cursor.changes, 2);
    // The handler is detached only while sorting; losing it would silently end the owner's
    // selection checks.
    ASSERT_TRUE(g.grid->OnSelectCell);
}

} // namespace

TEST(GridKeysMouse, WheelEventsComeBeforeTheCursorMovesAndMayKeepIt) {
    ShownGrid g(4, 20);
    const QPoint at = g.centre(2, 3);
    g.grid->MarkSelection(2, 3, 2, 3);
    std::vector<std::string> calls;
    bool handle = true;
    // Builds a handler that notes its name and the screen position. The name is captured by value
    // because the parameter is gone when the handler runs, while handle is captured by reference
    // and can be switched between wheel events.
    const auto record = [&](const char* name) {
        return [&, name](Qt::KeyboardModifiers, QPoint pos, bool& handled) {
            calls.push_back(name);
            EXPECT_EQ(pos, g.view()->mapToGlobal(at));
            handled = handle;
        };
    };
    g.grid->OnMouseWheelDown = record("down");
    g.grid->OnMouseWheelUp = record("up");
    const auto wheel = [&](int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWheelEvent event(QPointF(at), QPointF(g.view()->mapToGlobal(at)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(g.view(), &event);
    };
    wheel(-120);
    wheel(120);
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(g.cursor(), QPoint(2, 3)) << "handled: the cursor stays";
    // From here on the handlers still run but decline, so the grid does its own step, from row 3
    // up to row 2.
    handle = false;
    wheel(120);
    EXPECT_EQ(g.cursor(), QPoint(2, 2));
    wheel(-120, Qt::ShiftModifier);
    // Three calls in all: down, up and the declined up. The wheel with Shift adds none.
    EXPECT_EQ(calls.size(), 3U) << "Shift scrolls without the events";
}

TEST(GridKeysMouse, RowMovingByMouse) {
    ShownGrid g(4, 6);
    g.core().SetNumberingForCol(0);
    for (int Row = 1; Row < 6; ++Row)
        g.core().SetCells(1, Row, QStringLiteral("r%1").arg(Row));
    // Presses on the fixed column of one row and releases on that of another.
    const auto drag = [&](int from, int to) {
        QTest::mouseMove(g.view(), g.centre(0, from));
        QTest::mousePress(g.view(), Qt::LeftButton, Qt::NoModifier, g.centre(0, from));
        QTest::mouseRelease(g.view(), Qt::LeftButton, Qt::NoModifier, g.centre(0, to));
    };
    drag(2, 4);
    EXPECT_EQ(g.core().Cells(1, 4), "r4") << "rows move only with goRowMoving";
    g.grid->SetOptions(g.grid->Options() | goRowMoving);
    drag(2, 4);
    QStringList column;
    QStringList numbers;
    for (int Row = 1; Row < 6; ++Row) {
        column.append(g.core().Cells(1, Row));
        numbers.append(g.core().Cells(0, Row));
    }
    // Row 2 is taken out and put in at index 4, so r3 and r4 each move up by one.
    EXPECT_EQ(column, (QStringList{"r1", "r3", "r4", "r2", "r5"}));
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "5"})) << "the numbering stays in sequence";
    EXPECT_TRUE(g.grid->HasRowSelected());
    // The selection goes along with the moved row to its new index.
    EXPECT_EQ(g.grid->SelRect().Top, 4);
}

TEST(GridKeysMouse, HintFollowsThePointerAndIsRefusedOverChildren) {
    ShownGrid g(4, 6);
    g.grid->setToolTip(QStringLiteral("Points"));
    // The timer is private to the grid and is found by its object name, so renaming it would stop
    // the test here.
    auto* reshow = g.grid->findChild<QTimer*>(QStringLiteral("hintReshow"));
    ASSERT_NE(reshow, nullptr);
    const auto hint = [&](QPoint at) {
        // The point is given in the viewport's coordinates, but the event goes to the grid itself
        // and needs the grid's; HintPoint answers in the viewport's again.
        const QPoint inGrid = g.view()->mapTo(g.grid.get(), at);
        QHelpEvent event(QEvent::ToolTip, inGrid, g.grid->mapToGlobal(inGrid));
        QCoreApplication::sendEvent(g.grid.get(), &event);
    };
    hint(g.centre(2, 2));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Points");
    EXPECT_EQ(g.grid->HintPoint(), g.centre(2, 2));
    EXPECT_TRUE(reshow->isActive()) << "a new point: shown again after 50 ms";
    EXPECT_EQ(reshow->interval(), 50);
    hint(g.centre(2, 2));
    EXPECT_FALSE(reshow->isActive()) << "the same point: not shown again";
    // The re-show takes the pointer's point.
    hint(g.centre(1, 1));
    QCursor::setPos(g.view()->mapToGlobal(g.centre(3, 3)));
    // Fires the timer's signal at once instead of waiting 50 ms. The pointer now stands on 3,3
    // while the last hint was at 1,1, so the result shows which of the two is used.
    QMetaObject::invokeMethod(reshow, "timeout");
    EXPECT_EQ(g.grid->HintPoint(), g.centre(3, 3));
    // A control inside the grid has no hint of the grid's.
    QLineEdit child(g.view());
    // The child covers cell 2,3 completely, so the centre used for the next hint lies on the
    // child.
    child.setGeometry(g.grid->CellRect(2, 3));
    child.show();
    hint(g.centre(2, 3));
    EXPECT_NE(g.grid->HintPoint(), g.centre(2, 3));
    EXPECT_FALSE(reshow->isActive());
    // The tool tip belongs to the application and not to the grid, so it is hidden here to keep it
    // out of later tests.
    QToolTip::hideText();
}
