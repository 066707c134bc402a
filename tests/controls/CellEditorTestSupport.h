#pragma once

// A form with a data grid that edits in place and another control beside it,
// shown and active, for the cell editor tests.

#include "GridColumns.h"
#include "RecordingPorts.h"
#include "XStringGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

struct EditorForm {
    InstalledRecordingPorts ports;
    QWidget window;
    TXStringGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    int gridExits = 0;
    bool active = false;

    // A grid of ColCount × RowCount (one fixed row and column, 80 × 24 px
    // cells) with goEditing.
    explicit EditorForm(int ColCount = 5, int RowCount = 5) {
        grid = new TXStringGrid(&window);
        other = new QLineEdit(&window);
        grid->setGeometry(0, 0, 560, 300);
        other->setGeometry(0, 310, 200, 24);
        window.resize(560, 340);
        core().SetColCount(ColCount);
        core().SetRowCount(RowCount);
        core().SetDefaultRowHeight(24);
        for (int Row = 0; Row < RowCount; ++Row)
            core().SetRowHeights(Row, 24);
        for (int Col = 0; Col < ColCount; ++Col)
            core().SetColWidths(Col, 80);
        grid->SetOptions(grid->Options() | goEditing);
        grid->OnExit = [this] { ++gridExits; };
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        grid->setFocus();
    }
    ~EditorForm() {
        for (int Col = 0; Col < core().Columns().Count(); ++Col)
            core().Columns().Items(Col).SetEditor(nullptr);
    }
    TXStringGridCore& core() { return grid->Core(); }
    // Puts the cursor on a cell, the grid focused.
    void select(int ACol, int ARow) {
        grid->setFocus();
        grid->MarkSelection(ACol, ARow, ACol, ARow);
    }
    // Starts editing a cell as F2 does.
    void edit(int ACol, int ARow) {
        select(ACol, ARow);
        QTest::keyClick(grid, Qt::Key_F2);
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    // Keys and texts go where the user's would: to the focused widget.
    static void key(int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        QTest::keyClick(focus(), static_cast<Qt::Key>(Key), Mods);
    }
    // Each character to the widget focused when it is typed.
    static void type(const QString& Text) {
        for (const QChar Ch : Text)
            QTest::keyClicks(focus(), QString(Ch));
    }
    QString cell(int ACol, int ARow) { return core().Cells(ACol, ARow); }
};
