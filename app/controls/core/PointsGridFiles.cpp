/*
 * Moves points between the bytes of a points file and a grid, in both directions. A load first
 * reads the whole file into records, XML through ReadXml and other text through ReadText, and
 * changes the grid only once that has succeeded; TPointsGridFill then writes the records, with
 * Begin before the adds and End after them. A save goes over the rows with ParseGridCooRow or
 * ParseGridGeoRow, leaves out those that do not parse and hands the others to the XML writer or to
 * a list. Both directions first set the coordinate type on the shared CoordConv().
 */
#include "PointsGridFiles.h"

#include <FctConv.h>
#include <FctStrEdit.h>
#include <FisUtil.h>
#include <LangSharedTexts.h>
#include <UtilXml.h>
#include <WorkProgress.h>

#include <QBuffer>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int MinScrollStep = 30;
const QString XmlRoot = QStringLiteral("points");
const QString XmlVersion = QStringLiteral("1.0");

int MaxDecimals(TCoordType CoordType) {
    return CoordType == ctXYZ ? 9 : 8;
}

// A code as a cell holds it: trimmed, separators and blanks as "-", no line breaks.
QString SafeCode(const QString& Code) {
    // Tabs and line breaks inside the code vanish, while a blank or separator becomes a dash: " A
    // 1;2 " gives "A-1-2". A code that kept such a character could fall apart into two fields once
    // the row is written to a text file.
    QString Result = Code.trimmed();
    Result.remove(u'\t').remove(u'\n').remove(u'\r');
    for (QChar& Ch : Result)
        if (Ch == u';' || Ch == u',' || Ch == u'*' || Ch == u' ')
            Ch = u'-';
    return Result;
}

// The comparison is exact: upper case with the dot. Any other spelling, ".csv" included, counts as
// blank separated text.
int TextFileKind(const QString& Extension) {
    if (Extension == QLatin1String(".CSV"))
        return CooTipCsv;
    if (Extension == QLatin1String(".TXT"))
        return CooTipTab;
    return CooTipBlank;
}

bool IsGeo(const TPointsGridOptions& Options) {
    return Options.CoordType == ctGeo;
}

// The plane list of a grid's files: ";" separated, the file kind, the
// points' order as written, decimals from the converter's up to the most.
std::unique_ptr<TCoo> PlaneList(const QString& Extension, const TPointsGridOptions& Options) {
    // With 3 decimals in the converter and ctNEH the list gets 3 to 8; with 10 and ctXYZ the cap
    // makes it 9 to 9, so the least never exceeds the most.
    const int Min = std::min(CoordConv().GetNrZec(), MaxDecimals(Options.CoordType));
    const int Max = MaxDecimals(Options.CoordType);
    return std::make_unique<TCoo>(QString(), u';', TextFileKind(Extension), 0, Max, Min, Max, Min,
                                  Options.PlainUnits, true, true);
}

// The records a file held, before the grid is touched.
struct TReadPoints {
    std::vector<TRecCoo> Plane;
    std::vector<TRecGeoCoo> Geo;
    // Follows the flag, not the lists' contents, so a reader has to set IsGeoList before the count
    // is asked.
    int Count() const { return static_cast<int>(IsGeoList ? Geo.size() : Plane.size()); }
    bool IsGeoList = false;
    // Makes AddPlane exchange the two coordinates. ReadXml sets it for ctNEH with UseInvertNE;
    // ReadText leaves it false, so text files keep the order their list gives.
    bool SwapPlane = false;
};

// Checks from the outside in: well-formed, root and version, then a content kind that fits the
// grid's columns. The first check that fails puts its reason in Cause and returns before any point
// is read.
bool ReadXml(const QByteArray& Bytes, const TXStringGridCore& Grid,
             const TPointsGridOptions& Options, TReadPoints& Points, QString& Cause) {
    // QBuffer wants an array it may change, and Bytes is const. The copy shares its data with
    // Bytes, so it costs little.
    QByteArray Copy = Bytes;
    QBuffer Buffer(&Copy);
    Buffer.open(QIODevice::ReadOnly);
    TXmlPointReader Reader;
    if (!Reader.Load(&Buffer)) {
        Cause = QStringLiteral("not well-formed XML (line %1)").arg(Reader.ErrorLine());
        return false;
    }
    if (!Reader.TestXmlRoot(XmlRoot, XmlVersion, XmlVersion)) {
        Cause = QStringLiteral("no \"points\" document of version 1.0");
        return false;
    }
    int Count = 0;
    bool Incompatible = false;
    const int Kind = PointsGridXmlKind(Grid.ColCount(), Options.CoordType);
    if (!Reader.OpenXmlPoints(Kind, Options.PlainUnits, Count, Incompatible) || Incompatible) {
        Cause = QStringLiteral("the points' content kind %1 does not suit the table (kind %2)")
                    .arg(Reader.XmlPointsKind())
                    .arg(Kind);
        return false;
    }
    Points.IsGeoList = IsGeo(Options);
    Points.SwapPlane = Options.CoordType == ctNEH && Options.UseInvertNE;
    for (int i = 0; i < Count; ++i) {
        QString Name, Code;
        double A = 0, B = 0, H = 0;
        // An information line is written as its bare text, which reads as
        // no point: such an element comes back as the information line it was.
        const bool Parsed = Reader.ReadXmlPoint(Options.PlainUnits, i, Name, A, B, H, Code);
        const bool Info = !Parsed || Code == InfoLineCode;
        if (Info) {
            // An element that is no point and has no text either is skipped, so there can be fewer
            // records than Count.
            if (!Reader.ReadXmlPointText(i, Name) || Name.trimmed().isEmpty())
                continue;
            // Zeros replace whatever the read left in A, B and H, and the code marks the record as
            // an information line also where the element had none.
            A = B = H = 0;
            Code = InfoLineCode;
        }
        if (Points.IsGeoList) {
            TRecGeoCoo Rec;
            Rec.DP = Name;
            Rec.Phi = A;
            Rec.Lam = B;
            Rec.He = H;
            Rec.Cod = Code;
            Rec.codIsInfoLine = Info;
            Rec.InfoLine = Info ? Name : QString();
            Points.Geo.push_back(Rec);
        } else {
            TRecCoo Rec;
            Rec.dp = Name;
            Rec.x = A;
            Rec.y = B;
            Rec.z = H;
            Rec.cod1 = Code;
            Rec.codIsInfoLine = Info;
            Rec.InfoLine = Info ? Name : QString();
            Points.Plane.push_back(Rec);
        }
    }
    if (Points.Count() == 0)
        Cause = QStringLiteral("no point could be read");
    return Points.Count() > 0;
}

// The lists parse the bytes themselves and their records are copied over. On false Points may
// already hold records, such as information lines, so the caller must go by the result.
bool ReadText(const QByteArray& Bytes, const QString& Extension, const TPointsGridOptions& Options,
              TReadPoints& Points, QString& Cause) {
    TCooLoadResult Result;
    if (IsGeo(Options)) {
        TGeoCoo List(QString(), Options.UseAngInDec, u';', Extension == QLatin1String(".CSV"),
                     Options.UseInvertPL, true);
        List.setRecordInfoLine(true);
        Result = List.LoadFromBytes(Bytes);
        Points.IsGeoList = true;
        for (int i = 0; i < List.Size(); ++i)
            Points.Geo.push_back(List.GetE(i));
    } else {
        const auto List = PlaneList(Extension, Options);
        List->setRecordInfoLine(true);
        Result = List->LoadFromBytes(Bytes);
        for (int i = 0; i < List->Size(); ++i)
            Points.Plane.push_back(List->GetE(i));
    }
    // Information lines alone are no points.
    const bool HasPoint = std::any_of(Points.Plane.begin(), Points.Plane.end(),
                                      [](const TRecCoo& Rec) { return !Rec.codIsInfoLine; }) ||
                          std::any_of(Points.Geo.begin(), Points.Geo.end(),
                                      [](const TRecGeoCoo& Rec) { return !Rec.codIsInfoLine; });
    if (Result != TCooLoadResult::Loaded || !HasPoint) {
        Cause = QStringLiteral("no point line could be read (result %1)").arg(int(Result));
        return false;
    }
    return true;
}

} // namespace

// For ctGeo 4, 5 and 6 columns give 0, 1 and 2; for ctNEH 4 and 5 columns share 3, and 6 give 5.
// ctXYZ gets 7 whatever its columns. Load and save both ask here, so a grid of the same type and
// columns expects the kind it was saved with.
int PointsGridXmlKind(int ColCount, TCoordType CoordType) {
    switch (CoordType) {
    case ctGeo:
        return ColCount == 4 ? 0 : ColCount == 5 ? 1 : ColCount == 6 ? 2 : 7;
    case ctNEH:
        return ColCount == 4 || ColCount == 5 ? 3 : ColCount == 6 ? 5 : 7;
    default:
        return 7;
    }
}

TPointsGridFill::TPointsGridFill(TXStringGridCore& Grid, const TPointsGridOptions& Options,
                                 WorkProgress* Progress, TDuplicatePointAsk AskDuplicate)
    : FGrid(Grid), FOptions(Options), FProgress(Progress), FAskDuplicate(std::move(AskDuplicate)) {}

int TPointsGridFill::Begin(int Count) {
    FNextRow = FGrid.FixedRows();
    // Searched from the bottom, so empty rows between filled ones stay and only those at the end
    // are used. Without any data the first row below the fixed ones is taken.
    for (int Row = FGrid.RowCount() - 1; Row >= FGrid.FixedRows(); --Row)
        if (!FGrid.RowIsEmpty(Row)) {
            FNextRow = Row + 1;
            break;
        }
    // Summed in 64 bits, as a large Count could overflow an int before the limits apply. With
    // FNextRow 5, Count 20 and MaxRowCount 15, Rows is 25, so Count falls to 10 and Rows to 15. A
    // MaxRowCount of 0 sets no limit.
    qint64 Rows = qint64(Count) + FNextRow;
    if (FGrid.MaxRowCount() > 0 && Rows > FGrid.MaxRowCount()) {
        Count = std::max(0, FGrid.MaxRowCount() - FNextRow);
        Rows = FGrid.MaxRowCount();
    }
    // Holds also for a grid without a limit of its own. A grid that is already full takes 0
    // points, never a negative number.
    if (Rows > MaxGridRowCount) {
        Count = std::max(0, MaxGridRowCount - FNextRow);
        Rows = MaxGridRowCount;
    }
    if (Rows > FGrid.RowCount())
        FGrid.SetRowCount(static_cast<int>(Rows));
    FFilling = true;
    FRemaining = Count;
    // Half a percent of the points, but at least 30 rows: 10000 points give a step of 50, while
    // 2000 would give 10 and so get 30. The minimum also keeps Follow from dividing by zero.
    FScrollStep = std::max(MinScrollStep, static_cast<int>(qint64(Count) * 5 / 1000));
    FTestDbl = FOptions.TestDblPts;
    FNames.clear();
    // The rows already present are indexed by name once, so each new point needs a lookup instead
    // of a pass over the grid. A name can stand in several rows, hence a list per name.
    if (FTestDbl)
        for (int Row = FGrid.FixedRows(); Row < FNextRow; ++Row)
            FNames[FGrid.Cells(1, Row)].push_back(Row);
    if (FProgress)
        FProgress->start(Count);
    return Count;
}

// Only prepares the row; the caller advances FNextRow after true. On false nothing may be written:
// no fill is running, the points Begin granted are used up, or the grid could not grow.
bool TPointsGridFill::TakeRow(const QString& Name, bool TestName) {
    if (!FFilling || FRemaining <= 0)
        return false;
    --FRemaining;
    if (FProgress)
        FProgress->step();
    if (FNextRow >= FGrid.RowCount() && !FGrid.SetRowCount(FNextRow + 1))
        return false;
    if (TestName && FTestDbl) {
        const auto Earlier = FNames.constFind(Name);
        if (Earlier != FNames.constEnd() && FAskDuplicate) {
            // The earlier row is focused before the question, so the user sees which one is meant.
            // The first true ends the questions until the next Begin, but the point itself is
            // still added. FNames must not change inside this loop, since Earlier points into it.
            for (const int Row : *Earlier) {
                FGrid.FocusCell(1, Row);
                if (FAskDuplicate(Name, Row)) {
                    FTestDbl = false;
                    break;
                }
            }
        }
    }
    // Recorded after the test, so a point is not its own duplicate, while a later point of the
    // same file does find it.
    if (FTestDbl)
        FNames[Name].push_back(FNextRow);
    return true;
}

// Moving the focus for every row would slow down a long load. With the smallest step only rows 30,
// 60, 90 and so on are focused.
void TPointsGridFill::Follow(int Row) {
    if (Row % FScrollStep == 0)
        FGrid.FocusCell(1, Row);
}

void TPointsGridFill::AddPlane(const TRecCoo& Rec, bool Swap) {
    const QString Name = Rec.codIsInfoLine ? Rec.InfoLine : Rec.dp;
    if (!TakeRow(Name, !Rec.codIsInfoLine))
        return;
    const int Row = FNextRow++;
    Follow(Row);
    // Only the cells change places: with Swap y lands in column 2 and x in column 3, while the
    // record stays as it was read.
    const double A = Swap ? Rec.y : Rec.x;
    const double B = Swap ? Rec.x : Rec.y;
    const TCoordConv& Conv = CoordConv();
    const QString Code = Rec.codIsInfoLine ? InfoLineCode : SafeCode(Rec.cod1);
    FGrid.SetCells(1, Row, Name);
    FGrid.SetCells(2, Row, Conv.GetValue(A));
    FGrid.SetCells(3, Row, Conv.GetValue(B));
    // The column count alone decides where height and code go; with 4 columns neither is written.
    // With UseWriteH off the height cell keeps its content.
    if (FGrid.ColCount() == 5) {
        FGrid.SetCells(4, Row, Code);
    } else if (FGrid.ColCount() == 6) {
        if (FOptions.UseWriteH)
            FGrid.SetCells(4, Row, Conv.GetValue(Rec.z));
        FGrid.SetCells(5, Row, Code);
    }
}

void TPointsGridFill::AddGeo(const TRecGeoCoo& Rec) {
    const QString Name = Rec.codIsInfoLine ? Rec.InfoLine : Rec.DP;
    if (!TakeRow(Name, true))
        return;
    const int Row = FNextRow++;
    Follow(Row);
    const TAngleConv& Angles = AngleConv();
    const QString Code = Rec.codIsInfoLine ? InfoLineCode : SafeCode(Rec.Cod);
    FGrid.SetCells(1, Row, Name);
    // UseInvertPL exchanges the columns of the two angles. The flag given to GetValue belongs to
    // the angle, true for Phi and false for Lam, and must not follow the column.
    FGrid.SetCells(FOptions.UseInvertPL ? 3 : 2, Row, Angles.GetValue(Rec.Phi, true));
    FGrid.SetCells(FOptions.UseInvertPL ? 2 : 3, Row, Angles.GetValue(Rec.Lam, false));
    if (FGrid.ColCount() == 5) {
        if (FOptions.UseWriteCod)
            FGrid.SetCells(4, Row, Code);
    } else if (FGrid.ColCount() == 6) {
        if (FOptions.UseWriteH)
            FGrid.SetCells(4, Row, CoordConv().GetValue(Rec.He));
        if (FOptions.UseWriteCod)
            FGrid.SetCells(5, Row, Code);
    }
}

// With FFilling off TakeRow refuses further points, so another round of adds needs a new Begin.
void TPointsGridFill::End() {
    FFilling = false;
    FGrid.DoEndUpdate();
    if (FProgress)
        FProgress->finish();
}

TPointsGridLoadResult LoadPointsBytesToGrid(const QByteArray& Bytes, const QString& Extension,
                                            bool ClearFirst, TXStringGridCore& Grid,
                                            const TPointsGridOptions& Options,
                                            WorkProgress* Progress,
                                            const TDuplicatePointAsk& AskDuplicate) {
    TPointsGridLoadResult Result;
    // Both converters keep these settings after the call. They are set before the reading because
    // PlaneList takes its decimals from CoordConv(), and the fill later formats its cells through
    // both.
    AngleConv().setWriteGrdDec(Options.UseAngInDec);
    CoordConv().setCoordType(Options.CoordType);
    TReadPoints Points;
    const bool Xml = Extension == QLatin1String(".XML");
    const bool Read = Xml ? ReadXml(Bytes, Grid, Options, Points, Result.Cause)
                          : ReadText(Bytes, Extension, Options, Points, Result.Cause);
    if (!Read) {
        // Only a failed XML file gives the user a message; for a text file the cause for the log
        // is all there is.
        if (Xml)
            Result.Message = PointGridTexts().noPoints;
        return Result;
    }
    // Reached only with records in hand, so an unreadable file cannot empty the grid. One empty
    // row remains below the fixed ones, which Begin finds free and fills first.
    if (ClearFirst) {
        Grid.ClearAllCells(false, false, true, false);
        Grid.SetRowCount(Grid.FixedRows() + 1);
        Grid.FocusCell(1, 1);
    }
    TPointsGridFill Fill(Grid, Options, Progress, AskDuplicate);
    // Can be less than the file held when a row limit is reached. The points beyond it are dropped
    // from the end, and Result.Points gives the number taken.
    const int Count = Fill.Begin(Points.Count());
    for (int i = 0; i < Count; ++i) {
        if (Points.IsGeoList)
            Fill.AddGeo(Points.Geo[static_cast<std::size_t>(i)]);
        else
            Fill.AddPlane(Points.Plane[static_cast<std::size_t>(i)], Points.SwapPlane);
    }
    Fill.End();
    Result.Points = Count;
    return Result;
}

bool ParseGridCooRow(const TXStringGridCore& Grid, int ARow, bool Swap, bool ThirdRequired,
                     TRecCoo& Rec) {
    ClearRecCoo(Rec);
    const int Cols = Grid.ColCount();
    // A grid without a height column supplies "0.0", so the missing column is not mistaken for an
    // unreadable height. The code sits in the last column of 5 or 6, and with 4 it is empty.
    const QString Height = Cols == 6 ? Grid.Cells(4, ARow) : QStringLiteral("0.0");
    const QString Code = Cols == 5 ? Grid.Cells(4, ARow) : Cols == 6 ? Grid.Cells(5, ARow) : "";
    QString CodeOut;
    if (!ParseCooFields(Grid.Cells(1, ARow), Grid.Cells(2, ARow), Grid.Cells(3, ARow), Height, Code,
                        Rec.dp, Rec.x, Rec.y, Rec.z, CodeOut, Swap, ThirdRequired))
        return false;
    Rec.cod1 = CodeOut;
    Rec.codOn = true;
    // The code column alone makes a row an information line; its text is then taken straight from
    // the name cell.
    if (CodeOut == InfoLineCode) {
        Rec.codIsInfoLine = true;
        Rec.InfoLine = Grid.Cells(1, ARow);
    }
    return true;
}

// Follows the column rule of ParseGridCooRow. InvPL has to match the setting the grid was filled
// with, or the two angles change places.
bool ParseGridGeoRow(const TXStringGridCore& Grid, int ARow, bool InvPL, TRecGeoCoo& Rec) {
    ClearRecGeoCoo(Rec);
    const int Cols = Grid.ColCount();
    const QString Height = Cols == 6 ? Grid.Cells(4, ARow) : QStringLiteral("0.0");
    const QString Code = Cols == 5 ? Grid.Cells(4, ARow) : Cols == 6 ? Grid.Cells(5, ARow) : "";
    if (!ParseGeoCooFields(Grid.Cells(1, ARow), Grid.Cells(2, ARow), Grid.Cells(3, ARow), Height,
                           Code, InvPL, Rec.DP, Rec.Phi, Rec.Lam, Rec.He, Rec.Cod))
        return false;
    if (Rec.Cod == InfoLineCode) {
        Rec.codIsInfoLine = true;
        Rec.InfoLine = Grid.Cells(1, ARow);
    }
    return true;
}

namespace {

// Expects Progress to be started by the caller and steps it for every row, also for one that is
// left out, so the steps add up to the announced count.
bool XmlBytes(const TXStringGridCore& Grid, const QString& CoordSysName,
              const TPointsGridOptions& Options, WorkProgress* Progress, QByteArray& Bytes) {
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    TXmlPointWriter Writer(&Buffer);
    const int Kind = PointsGridXmlKind(Grid.ColCount(), Options.CoordType);
    Writer.NewXmlPointDoc(XmlRoot, XmlVersion);
    Writer.WriteXmlPointsHeader(Kind, CoordSysName, Options.PlainUnits);
    for (int Row = Grid.FixedRows(); Row < Grid.RowCount(); ++Row) {
        if (Progress)
            Progress->step();
        if (IsGeo(Options)) {
            TRecGeoCoo Rec;
            if (!ParseGridGeoRow(Grid, Row, Options.UseInvertPL, Rec))
                continue;
            // Goes out as bare text without coordinates, which ReadXml turns back into an
            // information line.
            if (Rec.codIsInfoLine)
                Writer.WriteXmlPointText(Kind, Rec.InfoLine);
            else
                Writer.WriteXmlPoint(Kind, Rec.DP, Rec.Phi, Rec.Lam, Rec.He, Rec.Cod, -1, -1);
        } else {
            TRecCoo Rec;
            // Reverses the exchange made by the load: the XML file holds x and y in one fixed
            // order, whichever way the grid shows them.
            if (!ParseGridCooRow(Grid, Row, Options.CoordType == ctNEH && Options.UseInvertNE,
                                 Options.CoordType == ctXYZ, Rec))
                continue;
            if (Rec.codIsInfoLine)
                Writer.WriteXmlPointText(Kind, Rec.InfoLine);
            else
                Writer.WriteXmlPoint(Kind, Rec.dp, Rec.x, Rec.y, Rec.z, Rec.cod1, -1, -1);
        }
    }
    return Writer.Finish();
}

} // namespace

bool PointsGridFileBytes(const TXStringGridCore& Grid, const QString& Extension,
                         const QString& CoordSysName, const TPointsGridOptions& Options,
                         WorkProgress* Progress, QByteArray& Bytes, QString& Cause) {
    Bytes.clear();
    CoordConv().setCoordType(Options.CoordType);
    if (Progress)
        Progress->start(std::max(0, Grid.RowCount() - Grid.FixedRows()));
    bool Made = false;
    if (Extension == QLatin1String(".XML")) {
        Made = XmlBytes(Grid, CoordSysName, Options, Progress, Bytes);
    } else {
        const platform::TextEncoding Encoding =
            GetEncodingByTypeEx(Grid.AllocIdxEnc, Extension == QLatin1String(".CSV"));
        const int Rows = std::max(0, Grid.RowCount() - Grid.FixedRows());
        const bool WriteHeights = Grid.ColCount() == 6;
        if (IsGeo(Options)) {
            // The choice TextFileKind makes for plane lists, here as the separator itself.
            const QChar Sep = Extension == QLatin1String(".CSV")   ? u';'
                              : Extension == QLatin1String(".TXT") ? u'\t'
                                                                   : u' ';
            TGeoCoo List(QString(), Options.UseAngInDec, Sep, Extension == QLatin1String(".CSV"),
                         Options.UseInvertPL, true);
            List.setWriteCota(WriteHeights);
            // Sized for every row first and cut down afterwards: 10 rows of which 3 do not parse
            // end with a size of 7. Count moves on only for a parsed row, so the list has no gaps.
            List.SetSize(Rows);
            int Count = 0;
            for (int Row = Grid.FixedRows(); Row < Grid.RowCount(); ++Row) {
                if (Progress)
                    Progress->step();
                TRecGeoCoo Rec;
                if (ParseGridGeoRow(Grid, Row, Options.UseInvertPL, Rec))
                    List.SetE(Count++, Rec);
            }
            List.SetSize(Count);
            std::string Text;
            Made = List.FileBytes(Encoding, Text);
            Bytes = QByteArray::fromStdString(Text);
        } else {
            const auto List = PlaneList(Extension, Options);
            List->setWriteCota(WriteHeights);
            List->SetSize(Rows);
            int Count = 0;
            for (int Row = Grid.FixedRows(); Row < Grid.RowCount(); ++Row) {
                if (Progress)
                    Progress->step();
                TRecCoo Rec;
                // No swap here, even with UseInvertNE: a text file gets the columns in the grid's
                // order, and the load puts them back the same way.
                if (ParseGridCooRow(Grid, Row, false, Options.CoordType == ctXYZ, Rec))
                    List->SetE(Count++, Rec);
            }
            List->SetSize(Count);
            Made = List->SaveToBytes(Bytes, Encoding);
        }
    }
    if (Progress)
        Progress->finish();
    if (!Made)
        Cause = QStringLiteral("the points could not be written in the file's format");
    return Made;
}
