#pragma once

#include "FormFindReplace.h"
#include "UMconst.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <functional>

class QWidget;
class TProgressBarProc;
class TXStringGrid;

Q_DECLARE_LOGGING_CATEGORY(lcPointsGrid)

// The operations on a points grid that its pop-up menu calls beyond the
// grid's own: file load and save, the word-processor export, find and
// replace, renumbering, column swap and the row count. The program's table
// holds the built operations; tests replace entries to record the calls. An
// entry left empty does nothing, gives the result's neutral value and logs
// "not built: NAME".
struct TPointsGridServices {
    // True when a file with at least one point was read into the grid.
    std::function<bool(const QString& FileName, const QString& StrCoordType, bool ClearFirst,
                       TXStringGrid* Grid, TProgressBarProc* ProgressBar, TCoordType CoordType,
                       TPlainUnits PlainUnits, bool UseAngInDec, bool UseInvertPL, bool UseInvertNE,
                       bool UseWriteH, bool UseWriteCod, bool GoToLastRow, bool RememberFolder,
                       bool TestDblPts, QString& LoadedFileName)>
        LoadPointsFileToGrid;
    // True when a points file was written.
    std::function<bool(const QString& StrCoordSysName, const QString& StrCoordType,
                       TXStringGrid* Grid, TProgressBarProc* ProgressBar, TCoordType CoordType,
                       TCoordDim CoordDim, const QList<int>& ColumnsZec, TPlainUnits PlainUnits,
                       bool UseAngInDec, bool UseInvertPL, bool UseInvertNE, bool IsCommonPts)>
        SaveGridToFile;
    std::function<void(TXStringGrid* Grid, TProgressBarProc* ProgressBar,
                       const QList<int>& ColumnsZec)>
        ExportGridToWord;
    std::function<void(TXStringGrid* Grid, bool UsedToFindAll, const TFindAllEvent& FindAllEvent)>
        FindInGrid;
    std::function<void(TXStringGrid* Grid, bool UsedToFindAll, const TFindAllEvent& FindAllEvent)>
        FindNextInGrid;
    std::function<void(TXStringGrid* Grid)> ReplaceInGrid;
    std::function<bool(QWidget* Owner, TXStringGrid* Grid, TProgressBarProc* ProgressBar,
                       int IdxColRenum)>
        RenumberGridPoints;
    std::function<bool(TXStringGrid* Grid, TProgressBarProc* ProgressBar, int IdxCol1, int IdxCol2)>
        SwapGridColumns;
    std::function<void(QWidget* Owner, TXStringGrid* Grid)> InputGridRowCount;
    // True when the dialog was showing and is closed now.
    std::function<bool()> CloseGridFindReplace;
};

// The table of the built operations.
TPointsGridServices BuiltPointsGridServices();
// The program's one table, made from BuiltPointsGridServices().
TPointsGridServices& PointsGridServices();

// Calls the entry, or logs "not built: NAME" and gives the result's neutral
// value when it is not filled yet.
template <typename Result, typename... Params, typename... Args>
Result CallPointsGridService(const std::function<Result(Params...)>& Entry, const char* Name,
                             Args&&... Arguments) {
    if (Entry)
        return Entry(std::forward<Args>(Arguments)...);
    qCWarning(lcPointsGrid, "not built: %s", Name);
    return Result();
}
