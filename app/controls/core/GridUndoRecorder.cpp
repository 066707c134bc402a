/*
 * Keeps the base state of an undo recorder: binding a grid takes a snapshot of its selection and
 * column widths, and a new memory budget is stored before the descendant's ApplyMaxMemSize
 * receives it.
 */
#include "GridUndoRecorder.h"

#include "XStringGridCore.h"

void TSGUndoRedo::SetXStringGrid(TXStringGridCore* Grid) {
    FXStringGrid = Grid;
    // The grid must be set first, as both snapshots read it; with null they leave the earlier
    // selection and widths as they were.
    SetOldSelGridRect();
    SaveLastColWidths();
}

void TSGUndoRedo::SetMaxMemSizeInMB(std::uint64_t Value) {
    FMaxMemSizeInMB = Value;
    FStopRecord = Value == 0;
    ApplyMaxMemSize(Value);
}

void TSGUndoRedo::SetMaxMemSize(std::uint64_t Value) {
    FMaxMemSizeInMB = Value;
    ApplyMaxMemSize(Value);
}

void TSGUndoRedo::SetStopSelect(bool Value) {
    FStopSelect = FMaxMemSizeInMB != 0 ? Value : true;
}

void TSGUndoRedo::SetOldSelGridRect() {
    if (FXStringGrid != nullptr)
        FOldSelGridRect = FXStringGrid->Selection();
}

void TSGUndoRedo::SaveColWidthsTo(std::vector<std::int32_t>& AColWidths) const {
    if (FXStringGrid == nullptr)
        return;
    AColWidths.resize(static_cast<std::size_t>(FXStringGrid->ColCount()));
    for (int i = 0; i < FXStringGrid->ColCount(); ++i)
        AColWidths[static_cast<std::size_t>(i)] = FXStringGrid->ColWidths(i);
}
