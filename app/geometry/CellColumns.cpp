/*
 * Splits the sorted points into runs of equal cx; the extra last start lets VisitRows read the end
 * of the last column like the others.
 */
#include "CellColumns.h"

CellColumns::CellColumns(const std::vector<PointCellGrid::CellPoint>& sorted) {
    FRows.reserve(sorted.size());
    FColumnOf.reserve(sorted.size());
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        if (k == 0 || sorted[k].cx != sorted[k - 1].cx) {
            FColumnX.push_back(sorted[k].cx);
            FColumnStart.push_back(int(k));
        }
        FRows.push_back(sorted[k].cy);
        FColumnOf.push_back(int(FColumnX.size()) - 1);
    }
    FColumnStart.push_back(int(sorted.size()));
}
