#pragma once

#include "FctStrTypes.h"

// Tables of texts (TStringsGrid), kept rectangular.

// rows < 0 empties the grid; otherwise the grid gets `rows` rows (new rows have
// no cells).
void SetGridRowCount(TStringsGrid& grid, int rows);
// Every row gets `cols` cells (0 when negative); nothing for a grid without rows.
void SetGridColCount(TStringsGrid& grid, int cols);
int GetGridRowCount(const TStringsGrid& grid);
// Every cell set to text; nothing when the grid or its first row is empty.
void FillGrid(TStringsGrid& grid, const QString& text);
