// The permission predicates and emptiness queries of the grid.
#include "XStringGridCore.h"

bool TXStringGridCore::GetPossibleToAddRow(int ARow) const {
    return ARow >= FFixedRows && FEnabled && FMaxRowCount == 0;
}

bool TXStringGridCore::GetPossibleToDelRow(int ARow) const {
    const int DataRows = RowCount() - FFixedRows;
    return ARow >= FFixedRows && FEnabled && FMaxRowCount == 0 && DataRows > 0 &&
           (DataRows > 1 || !IsEmpty());
}

bool TXStringGridCore::GetPossibleToMoveUpRow(int ARow) const {
    return ARow > FFixedRows && FEnabled;
}

bool TXStringGridCore::GetPossibleToMoveDownRow(int ARow) const {
    return ARow >= FFixedRows && FEnabled && ARow < RowCount() - 1;
}

bool TXStringGridCore::GetPossibleToInsertRow() {
    const TGridRect Sel = SelRect();
    if (Sel.Top == Sel.Bottom)
        return true;
    FocusCell(Sel.Left, Sel.Bottom);
    return false;
}

bool TXStringGridCore::GetPossibleToSwapRows(bool DirectionDown) {
    const TGridRect Sel = SelRect();
    if (Sel.Top == Sel.Bottom)
        return true;
    FocusCell(Sel.Left, DirectionDown ? Sel.Bottom : Sel.Top);
    return false;
}

bool TXStringGridCore::GetPossibleToSwapColumns(bool DirectionRight) {
    const TGridRect Sel = SelRect();
    if (Sel.Left == Sel.Right)
        return true;
    FocusCell(DirectionRight ? Sel.Right : Sel.Left, Sel.Top);
    return false;
}

bool TXStringGridCore::EnabledToDelete() const {
    for (int Col = FFixedCols; Col < ColCount(); ++Col)
        if (!ColumnLocked(Col))
            return true;
    return false;
}

bool TXStringGridCore::EnabledToInvert() const {
    const TGridRect Sel = SelRect();
    return Sel.Bottom > Sel.Top;
}

bool TXStringGridCore::ColumnLocked(int ACol) const {
    return ACol >= 0 && ACol < FColumns.Count() && FColumns.Items(ACol).LockedForChanges();
}

bool TXStringGridCore::IsEmpty() const {
    for (int Row = FFixedRows; Row < RowCount(); ++Row)
        for (int Col = FFixedCols; Col < ColCount(); ++Col)
            if (!FCells.Text(Col, Row).isEmpty())
                return false;
    return true;
}

bool TXStringGridCore::RowIsEmpty(int ARow) const {
    if (ARow < 0 || ARow >= RowCount() || ColCount() <= FFixedCols)
        return false;
    for (int Col = FFixedCols; Col < ColCount(); ++Col)
        if (!FCells.Text(Col, ARow).isEmpty())
            return false;
    return true;
}

bool TXStringGridCore::ColIsEmpty(int ACol) const {
    if (ACol < 0 || ACol >= ColCount() || RowCount() <= FFixedRows)
        return false;
    for (int Row = FFixedRows; Row < RowCount(); ++Row)
        if (!FCells.Text(ACol, Row).isEmpty())
            return false;
    return true;
}

int TXStringGridCore::GetFirstEmptyRow() const {
    for (int Row = FFixedRows; Row < RowCount(); ++Row)
        if (RowIsEmpty(Row))
            return Row;
    return -1;
}

int TXStringGridCore::GetNotEmptyLastRow() const {
    for (int Row = RowCount() - 1; Row >= FFixedRows; --Row)
        if (ColCount() > FFixedCols && !RowIsEmpty(Row))
            return Row;
    return 0;
}

bool TXStringGridCore::RowsIsEqual(int ARow1, int ARow2) const {
    if (ARow1 < 0 || ARow1 >= RowCount() || ARow2 < 0 || ARow2 >= RowCount() || ARow1 == ARow2 ||
        ColCount() <= FFixedCols)
        return false;
    for (int Col = FFixedCols; Col < ColCount(); ++Col)
        if (FCells.Text(Col, ARow1) != FCells.Text(Col, ARow2))
            return false;
    return true;
}

TGridRect TXStringGridCore::GetWhiteRect() const {
    return MakeGridRect(FFixedCols, FFixedRows, ColCount() - 1, RowCount() - 1);
}

bool TXStringGridCore::IsWhiteColumn(int ACol) const {
    return ACol >= FFixedCols && ACol < ColCount();
}

bool TXStringGridCore::IsWhiteRow(int ARow) const {
    return ARow >= FFixedRows && ARow < RowCount();
}
