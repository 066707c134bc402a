#pragma once

#include <QString>

class QWidget;
class TProgressBarProc;
class TXStringGrid;

// The points grid's operations that ask the user first: renumbering the
// point names, swapping two columns and setting the number of rows. The
// progress bar (may be null) shows above 100 rows.

// Asks for a start text and renumbers column IdxColRenum of the rows whose
// two columns right of it hold text. True when a row was renumbered.
bool RenumberGridPoints(QWidget* Owner, TXStringGrid* Grid, TProgressBarProc* ProgressBar,
                        int IdxColRenum);
// The renumbering itself (see the core's RenumberGridColumn).
bool RenumberGridColumn(TXStringGrid* Grid, TProgressBarProc* ProgressBar, int ACol, int CheckCols,
                        int FromRow, int ToRow, const QString& StartText);
// Asks "Switch columns A ⇄ B from table?" and swaps the two columns' data.
// True when they were swapped.
bool SwapGridColumns(TXStringGrid* Grid, TProgressBarProc* ProgressBar, int IdxCol1, int IdxCol2);
// Asks for the number of data rows and sets it, asking again before rows
// holding data are cut off.
void InputGridRowCount(QWidget* Owner, TXStringGrid* Grid);
