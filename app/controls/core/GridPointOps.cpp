/*
 * Numbers the cells of a grid column in sequence and checks or changes how many data rows a grid
 * has. The start text is split into prefix, counter and suffix, and the counter alone advances
 * from row to row. Row counts passed in here are data rows, so the fixed rows are added before
 * they are compared with the grid's limits or handed to SetRowCount.
 */
#include "GridPointOps.h"

#include <FctStrEdit.h>
#include <WorkProgress.h>

#include <algorithm>
#include <limits>

bool SplitRenumberStart(const QString& StartText, TRenumberStart& Start) {
    const QString Text = StartText.trimmed();
    if (Text.isEmpty())
        return false;
    QString Number;
    SplitTextNumber(Text, Start.Prefix, Number, Start.Suffix);
    // A text without a number is still a valid start and counts from 1.
    if (Number.isEmpty()) {
        Start.Counter = 1;
        return true;
    }
    bool Ok = false;
    // A number too large for 64 bits leaves Ok false and is refused as well.
    Start.Counter = Number.toLongLong(&Ok);
    // A counter that could not advance is refused.
    return Ok && Start.Counter < std::numeric_limits<qint64>::max() / 2;
}

bool RenumberGridColumn(TXStringGridCore& Grid, WorkProgress* Progress, int ACol, int CheckCols,
                        int FromRow, int ToRow, const QString& StartText) {
    if (CheckCols > 0 && Grid.IsEmpty())
        return false;
    if (Grid.OnEndEditing)
        Grid.OnEndEditing();
    TRenumberStart Start;
    if (!SplitRenumberStart(StartText, Start) || ACol < Grid.FixedCols() ||
        ACol >= Grid.ColCount() || (CheckCols > 0 && ACol + CheckCols >= Grid.ColCount()))
        return false;
    // The range is cut to the data rows; if nothing is left the loop doesn't run and the result is
    // false.
    FromRow = std::max(FromRow, Grid.FixedRows());
    ToRow = std::min(ToRow, Grid.RowCount() - 1);
    if (Progress)
        Progress->start(std::max(0, ToRow - FromRow + 1));
    bool Renumbered = false;
    for (int Row = FromRow; Row <= ToRow; ++Row) {
        if (Progress)
            Progress->step();
        // A row is numbered only when the CheckCols cells to its right all hold more than spaces;
        // with CheckCols 0 every row qualifies. A skipped row uses up no number: from 7, with the
        // second of three rows incomplete, the others get 7 and 8.
        bool Complete = true;
        for (int Col = ACol + 1; Col <= ACol + CheckCols && Complete; ++Col)
            Complete = !Grid.Cells(Col, Row).trimmed().isEmpty();
        if (!Complete)
            continue;
        Grid.SetCell(ACol, Row, Start.Prefix + QString::number(Start.Counter) + Start.Suffix);
        ++Start.Counter;
        Renumbered = true;
    }
    if (Progress)
        Progress->finish();
    return Renumbered;
}

bool RowCountLosesData(const TXStringGridCore& Grid, int DataRows) {
    // Only the rows that would go are looked at. Here a cell of spaces counts as data, since the
    // text isn't trimmed.
    for (int Row = Grid.FixedRows() + DataRows; Row < Grid.RowCount(); ++Row)
        for (int Col = Grid.FixedCols(); Col < Grid.ColCount(); ++Col)
            if (!Grid.Cells(Col, Row).isEmpty())
                return true;
    return false;
}

bool SetGridDataRowCount(TXStringGridCore& Grid, int DataRows) {
    // The sum is made in 64 bits so that a huge DataRows can't overflow before the limit is
    // tested.
    const qint64 Rows = qint64(DataRows) + Grid.FixedRows();
    if (DataRows < 1 || Rows > MaxGridRowCount ||
        (Grid.MaxRowCount() > 0 && Rows > Grid.MaxRowCount()))
        return false;
    return Grid.SetRowCount(static_cast<int>(Rows));
}

QString RefusedRowCountText(const TXStringGridCore& Grid, int DataRows) {
    // The message gives the limit in data rows: a limit of 100 with one fixed row is shown as 99.
    const int Limit = Grid.MaxRowCount() > 0 ? Grid.MaxRowCount() : MaxGridRowCount;
    return QStringLiteral("The table can not have %1 rows: it holds at most %2.")
        .arg(DataRows)
        .arg(Limit - Grid.FixedRows());
}

QString SwapColumnsNames(const TXStringGridCore& Grid, int IdxCol1, int IdxCol2) {
    return Grid.Cells(IdxCol1, 0) + QStringLiteral(" \u21C4 ") + Grid.Cells(IdxCol2, 0);
}
