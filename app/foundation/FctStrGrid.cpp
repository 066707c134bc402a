/*
 * Sizes and fills grids held as arrays of rows; rows added by SetGridRowCount stay without cells
 * until SetGridColCount runs, so set the columns after the rows.
 */
#include "FctStrGrid.h"

#include <algorithm>

void SetGridRowCount(TStringsGrid& grid, int rows) {
    grid.resize(std::max(rows, 0));
}

void SetGridColCount(TStringsGrid& grid, int cols) {
    for (TStringsArray& row : grid) {
        row.resize(std::max(cols, 0));
    }
}

int GetGridRowCount(const TStringsGrid& grid) {
    return static_cast<int>(grid.size());
}

void FillGrid(TStringsGrid& grid, const QString& text) {
    if (grid.isEmpty() || grid.first().isEmpty()) {
        return;
    }
    for (TStringsArray& row : grid) {
        row.fill(text);
    }
}
