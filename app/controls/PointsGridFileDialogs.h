#pragma once

#include <UMconst.h>

#include <QList>
#include <QString>

class TProgressBarProc;
class TXStringGrid;

// The points grid's files with their dialogs and messages: loading a points
// file into the grid and saving the grid as a points file (XML, CSV, tab-
// separated or other text) or as an RTF or PDF table.

// What the file dialogs keep for the run: the last folder (shared by load
// and save) and the chosen filters.
struct TPointsGridFileState {
    QString LastFolder;
    int LoadFilterIndex = 1;
    int SaveFilterIndex = 1;
};
TPointsGridFileState& PointsGridFileState();

// False, after the message that says so, when the file is larger than a
// point file may be (MaxPointFileBytes): such a file is not read.
bool PointFileSizeAccepted(const QString& FileName);

// True when a file with at least one point was read into the grid. An empty
// or missing FileName asks for one. A file without points, or one the grid
// cannot take, leaves the grid as it was; a failure shows the language's
// message and logs its cause.
bool LoadPointsFileToGrid(const QString& FileName, const QString& StrCoordType, bool ClearFirst,
                          TXStringGrid* Grid, TProgressBarProc* ProgressBar, TCoordType CoordType,
                          TPlainUnits PlainUnits, bool UseAngInDec, bool UseInvertPL,
                          bool UseInvertNE, bool UseWriteH, bool UseWriteCod, bool GoToLastRow,
                          bool RememberFolder, bool TestDblPts, QString& LoadedFileName);

// True when a points file was written; an RTF or PDF table is written too but
// gives false (it cannot be loaded again). A common-point list is saved as
// RTF or PDF only.
bool SaveGridToFile(const QString& StrCoordSysName, const QString& StrCoordType, TXStringGrid* Grid,
                    TProgressBarProc* ProgressBar, TCoordType CoordType, TCoordDim CoordDim,
                    const QList<int>& ColumnsZec, TPlainUnits PlainUnits, bool UseAngInDec,
                    bool UseInvertPL, bool UseInvertNE, bool IsCommonPts);
