#pragma once

#include "XStringGridCore.h"

#include <FisCoo.h>
#include <FisGeoCoo.h>
#include <UMconst.h>

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class WorkProgress;

// A points grid's files without a screen: how a file's points fill the grid
// and how the grid's rows are read back into a points file. The grid holds a
// point per row: name, two coordinates, then the height and the code by the
// column count (4: none, 5: code, 6: height and code); a row whose code is
// "INFO_LINE" is an information line with its text in the name.

struct TPointsGridOptions {
    TCoordType CoordType = ctNEH;
    TPlainUnits PlainUnits = puMeter;
    bool UseAngInDec = false;
    bool UseInvertPL = false;
    bool UseInvertNE = false;
    bool UseWriteH = true;
    bool UseWriteCod = true;
    bool TestDblPts = false;
};

// The XML content kind a grid of ColCount columns wants.
int PointsGridXmlKind(int ColCount, TCoordType CoordType);

// The duplicate question, asked once for each earlier row holding the name
// (that row current); true when the user asks not to be asked again.
using TDuplicatePointAsk = std::function<bool(const QString& Name, int Row)>;

// Fills the grid with points: Begin sizes it once, each Add writes a row,
// End ends the fill.
class TPointsGridFill {
public:
    TPointsGridFill(TXStringGridCore& Grid, const TPointsGridOptions& Options,
                    WorkProgress* Progress, TDuplicatePointAsk AskDuplicate);

    // The rows go after the last row holding data; a grid with MaxRowCount
    // takes only the points that fit. Returns how many points are taken.
    int Begin(int Count);
    void AddPlane(const TRecCoo& Rec, bool Swap);
    void AddGeo(const TRecGeoCoo& Rec);
    void End();

    int ScrollStep() const { return FScrollStep; }

private:
    // The next row, grown when needed, after the duplicate test.
    bool TakeRow(const QString& Name, bool TestName);
    void Follow(int Row);

    TXStringGridCore& FGrid;
    TPointsGridOptions FOptions;
    WorkProgress* FProgress;
    TDuplicatePointAsk FAskDuplicate;
    int FNextRow = 1;
    int FScrollStep = 30;
    int FRemaining = 0;
    bool FFilling = false;
    bool FTestDbl = false;
    QHash<QString, std::vector<int>> FNames;
};

// What a load gave: the points read, and for a failure the language's
// message for the user (empty: nothing is shown) and the cause for the log.
struct TPointsGridLoadResult {
    int Points = 0;
    QString Message;
    QString Cause;
};

// Reads the file's bytes as the extension says (".XML", ".CSV", ".TXT",
// other text) and, when it holds points, fills the grid (emptied first with
// ClearFirst). A file without points leaves the grid as it was.
TPointsGridLoadResult LoadPointsBytesToGrid(const QByteArray& Bytes, const QString& Extension,
                                            bool ClearFirst, TXStringGridCore& Grid,
                                            const TPointsGridOptions& Options,
                                            WorkProgress* Progress,
                                            const TDuplicatePointAsk& AskDuplicate);

// The row readers of the save: false when the row is no point.
bool ParseGridCooRow(const TXStringGridCore& Grid, int ARow, bool Swap, bool ThirdRequired,
                     TRecCoo& Rec);
bool ParseGridGeoRow(const TXStringGridCore& Grid, int ARow, bool InvPL, TRecGeoCoo& Rec);

// The bytes of the grid's points in the file kind of the extension (".XML",
// ".CSV", ".TXT", other text), in the grid's encoding; false, with the cause,
// when they cannot be made.
bool PointsGridFileBytes(const TXStringGridCore& Grid, const QString& Extension,
                         const QString& CoordSysName, const TPointsGridOptions& Options,
                         WorkProgress* Progress, QByteArray& Bytes, QString& Cause);
