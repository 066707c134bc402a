#pragma once

// A user at a shown grid: a click on a cell and keys typed where the focus
// is (the grid for the key that starts an edit, then the editor it opened),
// never straight into an editor the test picked.

#include "XStringGrid.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTest>

// Shows the window and makes it the active one, as a click on it would.
inline bool ActivateForTyping(QWidget& window) {
    window.show();
    window.activateWindow();
    window.raise();
    return QTest::qWaitForWindowActive(&window);
}

// A left click on the centre of a data cell (scrolled into view first).
inline void ClickGridCell(TXStringGrid& grid, int col, int row) {
    grid.MakeCellVisible(col, row);
    const QPoint centre = grid.CellRect(col, row).center();
    QTest::mouseMove(grid.viewport(), centre);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QApplication::processEvents();
}

// The widget the keyboard types into: the focus widget, else the fallback.
inline QWidget* KeyboardTarget(QWidget* fallback) {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : fallback;
}

// One key pressed and released where the focus is.
inline void PressKey(QWidget* fallback, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(KeyboardTarget(fallback), key, mods);
    QApplication::processEvents();
}

// Typed character by character, each where the focus is at that moment.
inline void TypeText(QWidget* fallback, const QString& text) {
    for (const QChar ch : text) {
        QTest::keyClick(KeyboardTarget(fallback), ch.toLatin1());
        QApplication::processEvents();
    }
}

// Click, type, Enter: what a user does to put a text into a cell.
inline void TypeIntoCell(TXStringGrid& grid, int col, int row, const QString& text) {
    ClickGridCell(grid, col, row);
    TypeText(&grid, text);
    PressKey(&grid, Qt::Key_Return);
}

// The texts of a column's data cells, top to bottom.
inline QStringList ColumnTexts(const TXStringGridCore& grid, int col) {
    QStringList texts;
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
        texts << grid.Cells(col, row);
    return texts;
}

// Ctrl+Tab (Next) or Ctrl+Shift+Tab pressed in a focused grid, at its cursor
// cell: the widget that has the focus then.
inline QWidget* FocusAfterLeavingGrid(TXStringGrid& grid, bool Next) {
    grid.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (Next)
        PressKey(&grid, Qt::Key_Tab, Qt::ControlModifier);
    else
        PressKey(&grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    return QApplication::focusWidget();
}

// Whether the focus has left the grid for another control of its window.
inline bool FocusLeftGrid(const TXStringGrid& grid, const QWidget* focus) {
    return focus != nullptr && focus != &grid && !grid.isAncestorOf(focus) &&
           focus->window() == grid.window();
}
