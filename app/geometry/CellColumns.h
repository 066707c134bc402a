#pragma once

#include "PointCellGrid.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Points sorted by cell, column by column and in each column by row (as
// PointCellGrid::MarkCellsNearOthers leaves them), searched from one of
// them: the points of a window of cells around it are found by walking from
// its column to the neighbouring occupied columns, and in each from the
// window's first row on, so that a search reads only the points next to it
// in that order and hashes nothing. A point is known by its place in the
// sorted points.
class CellColumns {
public:
    explicit CellColumns(const std::vector<PointCellGrid::CellPoint>& sorted);

    // Calls visit(place) for every point in the cells [cx0, cx1] x [cy0, cy1]
    // of a window that holds the column of the point at place `from`.
    template <typename Visit>
    void ForEachInCells(int from, std::int64_t cx0, std::int64_t cx1, std::int64_t cy0,
                        std::int64_t cy1, Visit&& visit) const {
        const int own = FColumnOf[std::size_t(from)];
        for (int c = own; c >= 0 && FColumnX[std::size_t(c)] >= cx0; --c)
            VisitRows(c, cx1, cy0, cy1, visit);
        for (int c = own + 1; c < int(FColumnX.size()) && FColumnX[std::size_t(c)] <= cx1; ++c)
            VisitRows(c, cx1, cy0, cy1, visit);
    }

private:
    template <typename Visit>
    void VisitRows(int c, std::int64_t cx1, std::int64_t cy0, std::int64_t cy1,
                   Visit& visit) const {
        if (FColumnX[std::size_t(c)] > cx1)
            return;
        const auto begin = FRows.begin() + FColumnStart[std::size_t(c)];
        const auto end = FRows.begin() + FColumnStart[std::size_t(c) + 1];
        for (auto row = std::lower_bound(begin, end, cy0); row != end && *row <= cy1; ++row)
            visit(int(row - FRows.begin()));
    }

    std::vector<std::int64_t> FRows;    // of each place
    std::vector<int> FColumnOf;         // of each place
    std::vector<std::int64_t> FColumnX; // of each occupied column, increasing
    std::vector<int> FColumnStart;      // its first place; one more at the end
};
