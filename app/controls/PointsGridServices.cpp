#include "PointsGridServices.h"

#include "GridFindReplace.h"
#include "GridWordExport.h"
#include "PointsGridFileDialogs.h"
#include "PointsGridOperations.h"

Q_LOGGING_CATEGORY(lcPointsGrid, "sorvan.pointsgrid")

TPointsGridServices BuiltPointsGridServices() {
    TPointsGridServices Services;
    Services.LoadPointsFileToGrid = LoadPointsFileToGrid;
    Services.SaveGridToFile = SaveGridToFile;
    Services.ExportGridToWord = ExportGridToWord;
    Services.FindInGrid = FindInGrid;
    Services.FindNextInGrid = FindNextInGrid;
    Services.ReplaceInGrid = ReplaceInGrid;
    Services.CloseGridFindReplace = CloseGridFindReplace;
    Services.RenumberGridPoints = RenumberGridPoints;
    Services.SwapGridColumns = SwapGridColumns;
    Services.InputGridRowCount = InputGridRowCount;
    return Services;
}

TPointsGridServices& PointsGridServices() {
    static TPointsGridServices Services = BuiltPointsGridServices();
    return Services;
}
