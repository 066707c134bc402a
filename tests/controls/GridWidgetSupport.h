#pragma once

// A shown data grid of a few columns and rows for the widget tests, and the
// small editors its typed columns use.

#include "CellEditor.h"
#include "GridCursors.h"
#include "RecordingPorts.h"
#include "XStringGrid.h"

#include <QTest>

#include <memory>

// A drop-down editor with the items given.
class TItemsEditor final : public TCellEditor {
public:
    explicit TItemsEditor(QStringList Items) : FItems(std::move(Items)) {}
    const QStringList* DropDownItems() const override { return &FItems; }

private:
    QStringList FItems;
};

// A grid of ColCount × RowCount with one fixed row and column, 64 × 24 px
// cells, shown in a 400 × 300 window.
struct ShownGrid {
    InstalledRecordingPorts ports;
    std::unique_ptr<TXStringGrid> grid;
    bool exposed = false;
    explicit ShownGrid(int ColCount = 4, int RowCount = 5, QSize Size = QSize(400, 300)) {
        grid = std::make_unique<TXStringGrid>();
        grid->Core().SetColCount(ColCount);
        grid->Core().SetRowCount(RowCount);
        grid->Core().SetDefaultRowHeight(24);
        for (int Row = 0; Row < RowCount; ++Row)
            grid->Core().SetRowHeights(Row, 24);
        grid->resize(Size);
        grid->show();
        grid->activateWindow();
        grid->setFocus();
        exposed = QTest::qWaitForWindowExposed(grid.get());
    }
    TXStringGridCore& core() { return grid->Core(); }
    QWidget* view() { return grid->viewport(); }
    // The centre of a cell in viewport coordinates.
    QPoint centre(int ACol, int ARow) { return grid->CellRect(ACol, ARow).center(); }
    void click(int ACol, int ARow, Qt::KeyboardModifiers Mods = Qt::NoModifier,
               Qt::MouseButton Button = Qt::LeftButton) {
        QTest::mouseMove(view(), centre(ACol, ARow));
        QTest::mouseClick(view(), Button, Mods, centre(ACol, ARow));
    }
    // A key pressed and released, as the user types it.
    void key(Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        QTest::keyClick(grid.get(), Key, Mods);
    }
    QPoint cursor() const { return {grid->Core().Col(), grid->Core().Row()}; }
};
