/*
 * Fills only the four find-and-replace entries, leaving the others empty, and keeps one modifiable
 * table for the whole program, built on the first call to PointsGridServices.
 */
#include "PointsGridServices.h"

#include "GridFindReplace.h"

Q_LOGGING_CATEGORY(lcPointsGrid, "sorvan.pointsgrid")

TPointsGridServices BuiltPointsGridServices() {
    TPointsGridServices Services;
    Services.FindInGrid = FindInGrid;
    Services.FindNextInGrid = FindNextInGrid;
    Services.ReplaceInGrid = ReplaceInGrid;
    Services.CloseGridFindReplace = CloseGridFindReplace;
    return Services;
}

TPointsGridServices& PointsGridServices() {
    static TPointsGridServices Services = BuiltPointsGridServices();
    return Services;
}
