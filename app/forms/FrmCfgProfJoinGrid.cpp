/*
 * Shows a list of code and layer pairs in an editable grid and reads it back. The constructor
 * builds the toolbar and the grid, and the buttons change the rows directly in the grid's core.
 * Row 0 is the heading, so data row n of the list stands in grid row n + 1. Whatever changes the
 * rows here ends in UpdateButtons, which asks the core what the current row permits.
 */
#include "FrmCfgProfJoinGrid.h"

#include "ComboCellEditor.h"
#include "EditCellEditor.h"
#include "FormBuilder.h"
#include "GridColumns.h"
#include "XStringGrid.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

TCfgJoinGridPanel::TCfgJoinGridPanel(QWidget* parent) : QWidget(parent) {
    const FormBuilder make(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = make.make<QWidget>("ToolBarLstMJoin");
    auto* buttons = new QHBoxLayout(toolbar);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The order fixes the indexes into FButtons used below and in UpdateButtons: 0 add, 1 delete,
    // 2 up, 3 down.
    const char* names[] = {"Add", "Del", "Up", "Down"};
    const QString texts[] = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("\u2191"),
                             QStringLiteral("\u2193")};
    for (int i = 0; i < 4; ++i) {
        FButtons[i] = make.in(toolbar).make<QToolButton>(
            (QByteArray("ToolButtonLstMJoin_") + names[i]).constData());
        FButtons[i]->setText(texts[i]);
        FButtons[i]->setAutoRaise(true);
        buttons->addWidget(FButtons[i]);
    }
    buttons->addStretch(1);
    layout->addWidget(toolbar);

    FGrid = make.make<TXStringGrid>("XStringGridLstMJoin");
    TXStringGridCore& core = FGrid->Core();
    core.SetColCount(3);
    // The heading and one empty row to type in.
    core.SetRowCount(2);
    core.SetNumberingForCol(0);
    FGrid->SetOptions(FGrid->Options() | goEditing | goRangeSelect | goColSizing | goTabs);
    core.Columns().Items(1).SetCaption(QStringLiteral("Coduri puncte laterale ax"));
    core.Columns().Items(2).SetCaption(QStringLiteral("Layer alocat la unire puncte"));
    core.SetColWidths(0, 30);
    core.SetColWidths(1, 200);
    core.SetColWidths(2, 200);
    FCodeEditor = new TEditCellEditor(this, QStringLiteral("EditCellEditorCodMJoin"));
    core.Columns().Items(1).SetEditor(FCodeEditor);
    FLayerEditor = new TComboCellEditor(this, QStringLiteral("ComboCellEditorMJoin"));
    core.Columns().Items(2).SetEditor(FLayerEditor);
    FGrid->setMinimumHeight(140);
    layout->addWidget(FGrid, 1);

    connect(FButtons[0], &QToolButton::clicked, this, [this] {
        // At least 1, so that a new row never goes above the heading.
        FGrid->InsertRowFocused(std::max(FGrid->Core().Row(), 1));
        UpdateButtons();
    });
    connect(FButtons[1], &QToolButton::clicked, this, [this] {
        if (FGrid->Core().Row() >= 1)
            FGrid->Core().DeleteRow(FGrid->Core().Row(), false, true);
        UpdateButtons();
    });
    for (const int by : {-1, 1})
        connect(FButtons[by < 0 ? 2 : 3], &QToolButton::clicked, this, [this, by] {
            TXStringGridCore& grid = FGrid->Core();
            // Both rows must be data rows: from row 1 upwards the target would be 0, the heading,
            // and nothing moves.
            const int other = grid.Row() + by;
            if (grid.Row() >= 1 && other >= 1 && other < grid.RowCount()) {
                grid.MoveRow(grid.Row(), other);
                // The selection follows the moved row, so repeated clicks carry the same row on.
                FGrid->SelectCell(grid.Col(), other);
            }
            UpdateButtons();
        });
    UpdateButtons();
}

void TCfgJoinGridPanel::SetLayerItems(const QStringList& layers) {
    FLayerEditor->SetItems(layers);
}

void TCfgJoinGridPanel::SetRows(const QList<TJoinRow>& rows) {
    TXStringGridCore& core = FGrid->Core();
    core.SetRowCount(int(rows.size()) + 1);
    for (int row = 0; row < rows.size(); ++row) {
        core.SetCells(1, row + 1, rows[row].Code);
        core.SetCells(2, row + 1, rows[row].Layer);
    }
    // An empty list still leaves one data row; its cells are cleared because they may hold the
    // texts of the former list.
    if (rows.isEmpty()) {
        core.SetRowCount(2);
        core.SetCells(1, 1, QString());
        core.SetCells(2, 1, QString());
    }
    UpdateButtons();
}

QList<TJoinRow> TCfgJoinGridPanel::Rows() const {
    const TXStringGridCore& core = FGrid->Core();
    QList<TJoinRow> rows;
    // Rows with empty cells are returned too, so an empty list given to SetRows reads back as one
    // row with two empty texts.
    for (int row = 1; row < core.RowCount(); ++row)
        rows << TJoinRow{core.Cells(1, row), core.Cells(2, row)};
    return rows;
}

void TCfgJoinGridPanel::UpdateButtons() {
    const TXStringGridCore& core = FGrid->Core();
    const int row = core.Row();
    FButtons[0]->setEnabled(core.GetPossibleToAddRow(row));
    FButtons[1]->setEnabled(core.GetPossibleToDelRow(row));
    FButtons[2]->setEnabled(core.GetPossibleToMoveUpRow(row));
    FButtons[3]->setEnabled(core.GetPossibleToMoveDownRow(row));
}
