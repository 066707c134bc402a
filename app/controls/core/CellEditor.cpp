/*
 * Ties an editor to one grid by counting references: the first attach records the grid, later ones
 * from that grid only raise the count, and the detach that brings it to zero forgets the grid. The
 * destructor walks the columns of a grid still recorded and takes this editor off those that hold
 * it.
 */
#include "CellEditor.h"

#include "GridColumns.h"
#include "XStringGridCore.h"

ECellEditorError::ECellEditorError(const QString& Message)
    : std::runtime_error(Message.toStdString()) {}

TCellEditor::TCellEditor(const QString& Name) : FName(Name) {}

TCellEditor::~TCellEditor() {
    if (FGrid == nullptr)
        return;
    TXStringColumns& Columns = FGrid->Columns();
    // FGrid is tested on each pass because DetachFromGrid nulls it once the count reaches zero.
    for (int i = 0; i < Columns.Count() && FGrid != nullptr; ++i)
        if (Columns.Items(i).Editor() == this)
            Columns.Items(i).SetEditor(nullptr);
}

void TCellEditor::AttachToGrid(TXStringGridCore* Grid) {
    if (Grid != FGrid) {
        if (FGrid != nullptr)
            throw ECellEditorError(
                QStringLiteral("%1 is allready assigned to %2").arg(FName, FGrid->Name()));
        FGrid = Grid;
    }
    ++FReferences;
}

void TCellEditor::DetachFromGrid() {
    if (FReferences == 0)
        return;
    if (--FReferences == 0)
        FGrid = nullptr;
}

bool TCellEditor::AcceptsSelectionText(const QString& Value) const {
    return FCellFormat.IsValidFormat(Value) == 0;
}

int TCellEditor::FindIndex(const QString& Value) const {
    const QStringList* Items = DropDownItems();
    return Items != nullptr ? static_cast<int>(Items->indexOf(Value)) : -1;
}
