#pragma once

#include "XStringGridCore.h"

#include <QString>

class WorkProgress;

// The rules of the points grid's operations that need no screen: the
// renumbering of a column, whether a smaller row count loses data, and the
// row count the grid accepts.

// A start text split at its last run of digits: prefix, counter, suffix.
struct TRenumberStart {
    QString Prefix;
    qint64 Counter = 1;
    QString Suffix;
};
// False for a blank text or a number too long to count with.
bool SplitRenumberStart(const QString& StartText, TRenumberStart& Start);

// Writes prefix + counter + suffix into column ACol of the rows FromRow to
// ToRow, the counter advancing per written row. With CheckCols > 0 only rows
// whose CheckCols cells right of ACol all hold text are written, and an
// empty grid or a column range past the last column does nothing. True when
// at least one row was written.
bool RenumberGridColumn(TXStringGridCore& Grid, WorkProgress* Progress, int ACol, int CheckCols,
                        int FromRow, int ToRow, const QString& StartText);

// True when cutting the grid to DataRows data rows drops a data cell that holds text.
bool RowCountLosesData(const TXStringGridCore& Grid, int DataRows);

// Sets DataRows data rows; false, the grid unchanged, when the grid refuses
// (above its maximum row count or its limit).
bool SetGridDataRowCount(TXStringGridCore& Grid, int DataRows);

// The message of a refused row count.
QString RefusedRowCountText(const TXStringGridCore& Grid, int DataRows);

// "A ⇄ B" of the two header texts, for the swap question.
QString SwapColumnsNames(const TXStringGridCore& Grid, int IdxCol1, int IdxCol2);
