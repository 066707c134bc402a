// Grid contents to and from text lists and other grids, and column widths.
#include "XStringGridCore.h"

#include <algorithm>

namespace {

// The cells of a row, each followed by Sep, without the last character.
QString JoinRowCells(const TXStringGridCore& Grid, int ARow, const QString& Sep) {
    // The loop puts a separator after each cell and the chop takes the final one off, so "a" and
    // "b" with ";" go through "a;b;" to "a;b". With no column beyond the fixed ones the line stays
    // empty and the chop does nothing.
    QString Line;
    for (int Col = Grid.FixedCols(); Col < Grid.ColCount(); ++Col)
        Line += Grid.Cells(Col, ARow) + Sep;
    Line.chop(1);
    return Line;
}

} // namespace

void TXStringGridCore::CopyGridToStringList(QStringList& StringList, bool ClearEmptyRows,
                                            QChar chDesp, int maxRows) const {
    // An empty grid returns before the clear, so the caller's list keeps what it held.
    if (IsEmpty())
        return;
    StringList.clear();
    // The limit counts grid rows, not lines written: with one fixed row and maxRows 10 the loop
    // stops before row 11, and an empty row that is skipped still uses up one of the ten.
    const int LastRow = maxRows > 0 ? std::min(RowCount(), FFixedRows + maxRows) : RowCount();
    for (int Row = FFixedRows; Row < LastRow; ++Row)
        if (!ClearEmptyRows || !RowIsEmpty(Row))
            StringList.append(JoinRowCells(*this, Row, QString(chDesp)));
}

void TXStringGridCore::LoadFromStringList(const QStringList& StringList, QChar chDesp,
                                          int maxRows) {
    if (StringList.isEmpty())
        return;
    // The size is limited while still a qsizetype, so the narrowing to int can't overflow.
    int Lines = static_cast<int>(std::min<qsizetype>(StringList.size(), MaxGridRowCount));
    if (maxRows > 0)
        Lines = std::min(Lines, maxRows);
    // Both limits count fixed rows too, so these come off first: with FMaxRowCount 20 and one
    // fixed row, at most 19 lines are loaded.
    if (FMaxRowCount == 0)
        Lines = std::min(Lines, MaxGridRowCount - FFixedRows);
    else
        Lines = std::min(Lines, FMaxRowCount - FFixedRows);
    // The row count follows the list only when FMaxRowCount is 0, and it is set before the loop
    // writes to those rows.
    if (FMaxRowCount == 0)
        SetRowCount(Lines + FFixedRows);
    for (int i = 0; i < Lines; ++i) {
        const QStringView Line(StringList[i]);
        qsizetype Pos = 0;
        const int Row = FFixedRows + i;
        for (int Col = FFixedCols; Col < ColCount(); ++Col) {
            QStringView Field;
            // Pos one past the line's size marks a line that is used up. For "a;b" and three
            // columns Pos goes 0, 2, 4, and as 4 exceeds the size 3 the third column gets an empty
            // text, which clears its old one.
            if (Pos <= Line.size()) {
                const qsizetype Sep = Line.indexOf(chDesp, Pos);
                const qsizetype End = Sep < 0 ? Line.size() : Sep;
                Field = Line.sliced(Pos, End - Pos);
                Pos = Sep < 0 ? Line.size() + 1 : Sep + 1;
            }
            // A locked column keeps its text, but its field has been consumed above, so later
            // fields still land in their own columns.
            if (!ColumnLocked(Col))
                FCells.Text(Col, Row) = Field.toString();
        }
    }
}

void TXStringGridCore::LoadFromXStringGrid(const TXStringGridCore& AXStringGrid, int maxRows) {
    if (AXStringGrid.IsEmpty())
        return;
    // This grid's fixed rows are taken off the source's row count because the copy uses the same
    // row index in both grids.
    int Count = AXStringGrid.RowCount() - FFixedRows;
    if (maxRows > 0)
        Count = std::min(Count, maxRows);
    if (FMaxRowCount == 0)
        SetRowCount(Count + FFixedRows);
    else
        Count = std::min(Count, FMaxRowCount - FFixedRows);
    // With a row limit set the grid isn't resized here, so the count must also fit the rows it has
    // now.
    Count = std::min(Count, RowCount() - FFixedRows);
    const int Cols = std::min(ColCount(), AXStringGrid.ColCount());
    for (int Col = FFixedCols; Col < Cols; ++Col)
        if (!ColumnLocked(Col))
            for (int Row = FFixedRows; Row < FFixedRows + Count; ++Row)
                FCells.Text(Col, Row) = AXStringGrid.Cells(Col, Row);
}

void TXStringGridCore::CopyColWidths(const TXStringGridCore& XStringGrid) {
    // Fixed columns are included, and columns that only one of the grids has are left alone.
    for (int Col = 0; Col < std::min(ColCount(), XStringGrid.ColCount()); ++Col)
        FColumns.Items(Col).SetWidth(XStringGrid.Columns().Items(Col).Width());
}

int TXStringGridCore::GetColumnsWidths(int FromCol, int ToCol) const {
    // Both ends are inclusive, and a range that isn't wholly inside the grid gives 0 rather than a
    // partial sum.
    if (FromCol < 0 || ToCol < FromCol || ToCol >= ColCount())
        return 0;
    int Sum = 0;
    for (int Col = FromCol; Col <= ToCol; ++Col)
        Sum += ColWidths(Col);
    return Sum;
}

void TXStringGridCore::GetColArray(int ACol, int FromRow, int ToRow, bool UpCase, bool LoadFormated,
                                   QStringList& LstStrCol) const {
    LstStrCol.clear();
    // The list is already cleared here, so a bad row range gives an empty list and not the old
    // contents.
    if (FromRow < 0 || ToRow < FromRow || ToRow >= RowCount())
        return;
    for (int Row = FromRow; Row <= ToRow; ++Row) {
        const QString Text = LoadFormated ? GetFormatedCells(ACol, Row) : Cells(ACol, Row);
        LstStrCol.append(UpCase ? Text.toUpper() : Text);
    }
}

QString TXStringGridCore::GetCsvRowTexts(int ARow, const QString& chCsv) const {
    if (ARow < 0 || ARow >= RowCount() || ColCount() <= FFixedCols)
        return QString();
    return JoinRowCells(*this, ARow, chCsv);
}
