// Inserting, deleting, clearing, exchanging and reversing rows and columns.
#include "CellEditor.h"
#include "GridUndoRecorder.h"
#include "XStringGridCore.h"

#include <algorithm>
#include <utility>

void TXStringGridCore::ClearCell(int ACol, int ARow, bool ClearText) {
    if (ClearText)
        FCells.Text(ACol, ARow) = QString();
    FCells.Object(ACol, ARow) = NoCellObject;
}

void TXStringGridCore::ClearWholeRow(int ARow) {
    for (int Col = 0; Col < ColCount(); ++Col)
        ClearCell(Col, ARow, true);
}

void TXStringGridCore::InsertRow(int ARow) {
    if (ARow > RowCount() || ARow < FFixedRows || FMaxRowCount != 0 ||
        RowCount() >= MaxGridRowCount)
        return;
    StopNumberingColumn();
    WithRecorderPaused([&] {
        const bool SavedStopSizeChanged = std::exchange(StopSizeChanged, true);
        const int OldRowCount = RowCount();
        FCells.InsertRows(ARow, 1);
        // The new row keeps the fixed cells of the row it was made from.
        if (ARow + 1 < RowCount())
            for (int Col = 0; Col < FFixedCols; ++Col) {
                FCells.Text(Col, ARow) = FCells.Text(Col, ARow + 1);
                FCells.Object(Col, ARow) = FCells.Object(Col, ARow + 1);
            }
        SizeChanged(ColCount(), OldRowCount);
        SetMaxRowCount(FMaxRowCount);
        StopSizeChanged = SavedStopSizeChanged;
        if (OnSizeChanged)
            OnSizeChanged(ColCount(), RowCount());
    });
    FocusCell(FFixedCols, ARow);
    if (RecorderActive())
        FSGUndoRedo->InsertRow(ARow);
    AllowNumberingColumn();
    Modified = true;
}

void TXStringGridCore::DeleteRow(int ARow, bool DelRow1, bool ASelectRow) {
    if (!IsWhiteRow(ARow))
        return;
    WithRecorderPaused([&] {
        // The only data row is kept cleared even with DelRow1: a grid has one.
        if (RowCount() - FFixedRows > 1) {
            const int CursorRow = FRow;
            MoveRow(ARow, RowCount() - 1);
            FRow = CursorRow;
            ClearWholeRow(RowCount() - 1);
            RemoveRows(RowCount() - 1, 1);
        } else {
            ClearWholeRow(ARow);
        }
        SetMaxRowCount(FMaxRowCount);
    });
    if (ASelectRow)
        FocusCell(FFixedCols, std::min(ARow, RowCount() - 1));
    if (RecorderActive())
        FSGUndoRedo->DeleteRow(ARow, DelRow1, ASelectRow);
    Modified = true;
}

void TXStringGridCore::DeleteAllRows(bool DelFixedRows, bool ClearLockedForChanges) {
    InRecordBracket(true, [&] {
        ClearAllCells(DelFixedRows, true, ClearLockedForChanges, true);
        SetRowCount(FFixedRows + 1);
        FocusCell(FFixedCols, FFixedRows);
        FTopRow = FFixedRows;
        SetMaxRowCount(FMaxRowCount);
    });
    RenumColumn(FNumberingForCol);
    Modified = true;
}

void TXStringGridCore::DeleteEmptyRows() {
    // Nothing can be removed from locked columns or a fixed row count, and a
    // pass that removes nothing ends the work.
    if (!EnabledToDelete() || FMaxRowCount != 0)
        return;
    if (RecorderActive()) {
        // One cut per run of empty rows, as the recorder expects them.
        int Row = FFixedRows;
        while (RowCount() - FFixedRows > 1 && Row < RowCount()) {
            if (!RowIsEmpty(Row)) {
                ++Row;
                continue;
            }
            int Last = Row;
            while (Last + 1 < RowCount() && RowIsEmpty(Last + 1))
                ++Last;
            const TGridRect Run = MakeGridRect(FFixedCols, Row, ColCount() - 1, Last);
            SetSelection(Run);
            FSGUndoRedo->CutSelectionSaveOld(Run);
            const bool WholeGrid = Row == FFixedRows && Last == RowCount() - 1;
            RemoveRows(WholeGrid ? Row + 1 : Row, WholeGrid ? Last - Row : Last - Row + 1);
            FSGUndoRedo->CutSelectionSaveNew();
            Modified = true;
        }
        return;
    }
    const int DataRows = RowCount() - FFixedRows;
    const int OldRowCount = RowCount();
    // A grid of empty rows keeps its first.
    const int FirstRemovable = GetNotEmptyLastRow() == 0 ? FFixedRows + 1 : FFixedRows;
    if (DataRows <= 1 ||
        FCells.EraseRowsIf(FirstRemovable, [this](int Row) { return RowIsEmpty(Row); }) == 0)
        return;
    ClampCursor();
    SizeChanged(ColCount(), OldRowCount);
    Modified = true;
}

void TXStringGridCore::ClearRow(int ARow, bool ClearFixedCols, bool ForceClearLocked,
                                bool SaveUndoRedo) {
    if (!IsWhiteRow(ARow))
        return;
    const TGridRect Rect = MakeGridRect(FFixedCols, ARow, ColCount() - 1, ARow);
    for (int Col = ClearFixedCols ? 0 : FFixedCols; Col < ColCount(); ++Col) {
        const bool Record = SaveUndoRedo && RecorderActive();
        if (Record)
            FSGUndoRedo->SelectionChangedSaveOld(Rect);
        ClearCell(Col, ARow, ForceClearLocked || !ColumnLocked(Col));
        if (Record)
            FSGUndoRedo->SelectionChangedSaveNew();
    }
}

void TXStringGridCore::ClearCol(int ACol, bool ClearFixedRows, bool AClearObjects,
                                bool SaveUndoRedo) {
    if (!IsWhiteColumn(ACol))
        return;
    const TGridRect Rect = MakeGridRect(ACol, FFixedRows, ACol, RowCount() - 1);
    for (int Row = ClearFixedRows ? 0 : FFixedRows; Row < RowCount(); ++Row) {
        const bool Record = SaveUndoRedo && RecorderActive();
        if (Record)
            FSGUndoRedo->SelectionChangedSaveOld(Rect);
        FCells.Text(ACol, Row) = QString();
        if (AClearObjects)
            FCells.Object(ACol, Row) = NoCellObject;
        if (Record)
            FSGUndoRedo->SelectionChangedSaveNew();
    }
}

void TXStringGridCore::ClearAllCells(bool ClearFixedRows, bool ClearFixedCols,
                                     bool ForceClearLocked, bool SaveUndoRedo) {
    ColumnsIsInverted = false;
    const bool Record = SaveUndoRedo && RecorderActive();
    if (Record)
        FSGUndoRedo->SelectionChangedSaveOld(GetWhiteRect());
    for (int Col = ClearFixedCols ? 0 : FFixedCols; Col < ColCount(); ++Col)
        if (ForceClearLocked || !ColumnLocked(Col))
            for (int Row = ClearFixedRows ? 0 : FFixedRows; Row < RowCount(); ++Row)
                ClearCell(Col, Row, true);
    if (Record)
        FSGUndoRedo->SelectionChangedSaveNew();
    DoEndUpdate();
    Modified = true;
}

void TXStringGridCore::ClearSelection(bool ForceClearLocked) {
    if (!EnabledToDelete())
        return;
    const bool Record = RecorderActive();
    if (Record)
        FSGUndoRedo->SelectionChangedSaveOld(SelRect());
    WithRecorderPaused(
        [&] { SetTextToSelection(QString(), false, ClearObjects, ForceClearLocked, false); });
    if (Record)
        FSGUndoRedo->SelectionChangedSaveNew();
}

bool TXStringGridCore::ColumnTakesText(int ACol, const QString& Value, bool CheckEditPermison,
                                       bool ForceClearLocked) const {
    if (ColumnLocked(ACol))
        return ForceClearLocked;
    if (!CheckEditPermison)
        return true;
    const TCellEditor* Editor = FColumns.Items(ACol).Editor();
    return Editor != nullptr && Editor->AcceptsSelectionText(Value);
}

void TXStringGridCore::SetTextToSelection(const QString& Value, bool CheckEditPermison,
                                          bool AClearObjects, bool ForceClearLocked,
                                          bool RemoveGhili) {
    QString Text = Value;
    if (RemoveGhili && Text.size() >= 2 && Text.startsWith(u'"') && Text.endsWith(u'"'))
        Text = Text.mid(1, Text.size() - 2);
    const TGridRect Rect = SelRect();
    InRecordBracket(true, [&] {
        for (int Col = Rect.Left; Col <= Rect.Right; ++Col) {
            if (!ColumnTakesText(Col, Text, CheckEditPermison, ForceClearLocked))
                continue;
            for (int Row = Rect.Top; Row <= Rect.Bottom; ++Row) {
                SetCell(Col, Row, Text);
                if (AClearObjects)
                    SetObject(Col, Row, NoCellObject);
            }
        }
    });
    DoEndUpdate();
    Modified = true;
}

bool TXStringGridCore::SwapRows(int FromIndex, int ToIndex, bool MoveSelection) {
    if (!IsWhiteRow(FromIndex) || !IsWhiteRow(ToIndex) || FromIndex == ToIndex || ColCount() == 0)
        return false;
    FCells.SwapRows(FromIndex, ToIndex);
    if (MoveSelection) {
        const TGridRect Sel = SelRect();
        if (Sel.Left != Sel.Right)
            SetSelection(MakeGridRect(Sel.Left, ToIndex, Sel.Right, ToIndex));
        else
            FocusCell(FCol, ToIndex);
    }
    RenumColumn(FNumberingForCol);
    if (RecorderActive())
        FSGUndoRedo->SwapRows(FromIndex, ToIndex, MoveSelection);
    Modified = true;
    return true;
}

bool TXStringGridCore::SwapColumns(int FromIndex, int ToIndex, bool MoveSelection) {
    if (!IsWhiteColumn(FromIndex) || !IsWhiteColumn(ToIndex) || FromIndex == ToIndex ||
        RowCount() == 0)
        return false;
    // The items and widths go with their data, so each item still describes
    // its column.
    FCells.SwapColumns(FromIndex, ToIndex);
    FColumns.Exchange(FromIndex, ToIndex);
    std::swap(FColWidths[static_cast<std::size_t>(FromIndex)],
              FColWidths[static_cast<std::size_t>(ToIndex)]);
    if (MoveSelection) {
        const TGridRect Sel = SelRect();
        if (Sel.Top == Sel.Bottom)
            FocusCell(ToIndex, FRow);
        else
            SetSelection(MakeGridRect(ToIndex, Sel.Top, ToIndex, Sel.Bottom));
    }
    if (RecorderActive())
        FSGUndoRedo->SwapColumns(FromIndex, ToIndex, MoveSelection);
    Modified = true;
    return true;
}

void TXStringGridCore::MoveRow(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= RowCount() ||
        ToIndex >= RowCount())
        return;
    FCells.MoveRow(FromIndex, ToIndex);
    RowMoved(FromIndex, ToIndex);
}

void TXStringGridCore::MoveColumn(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= ColCount() ||
        ToIndex >= ColCount())
        return;
    FCells.MoveColumn(FromIndex, ToIndex);
    MoveElement(FColWidths.begin(), FromIndex, ToIndex);
    ColumnMoved(FromIndex, ToIndex);
}

void TXStringGridCore::ReverseRows() {
    // Numbering waits for the end, so the exchanges stay cheap.
    const bool PauseNumbering = !FStopNumberingIsUsed;
    if (PauseNumbering)
        StopNumberingColumn();
    for (int i = FFixedRows, j = RowCount() - 1; i < j; ++i, --j)
        SwapRows(i, j, true);
    if (PauseNumbering)
        AllowNumberingColumn();
    else
        RenumColumn(FNumberingForCol);
    Modified = true;
}

void TXStringGridCore::ReverseSelection() {
    const TGridRect Sel = SelRect();
    for (int i = Sel.Top, j = Sel.Bottom; i < j; ++i, --j)
        for (int Col = Sel.Left; Col <= Sel.Right; ++Col)
            std::swap(FCells.Text(Col, i), FCells.Text(Col, j));
    RenumColumn(FNumberingForCol);
    Modified = true;
}

void TXStringGridCore::InvertColumns(int IdxCol1, int IdxCol2, bool InvertHeader,
                                     const TProgressProc& ProgressProc) {
    if (IsEmpty() || IdxCol1 < 0 || IdxCol2 < 0 || IdxCol1 >= ColCount() || IdxCol2 >= ColCount())
        return;
    int Processed = 0;
    for (int Row = InvertHeader ? 0 : FFixedRows; Row < RowCount(); ++Row, ++Processed) {
        if (ProgressProc)
            ProgressProc(Row);
        std::swap(FCells.Text(IdxCol1, Row), FCells.Text(IdxCol2, Row));
    }
    if (Processed > 0)
        ColumnsIsInverted = !ColumnsIsInverted;
}

void TXStringGridCore::MultiplyCol(int FromCol, int ToCol, bool CopyFixedRows) {
    if (ColumnLocked(ToCol) || !IsWhiteColumn(FromCol) || !IsWhiteColumn(ToCol) || FromCol == ToCol)
        return;
    FColumns.Items(ToCol).CopySavedFontColors(FColumns.Items(FromCol));
    for (int Row = CopyFixedRows ? 0 : FFixedRows; Row < RowCount(); ++Row) {
        FCells.Text(ToCol, Row) = FCells.Text(FromCol, Row);
        FCells.Object(ToCol, Row) = FCells.Object(FromCol, Row);
    }
}
