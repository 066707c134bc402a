// The drawing of a computed profile: its table with title and band captions,
// the reference-level markers, the profile line with its station lines, the
// station lines inside the bands and the frame of its extents.

#include "DrawProfModel.h"

#include "Container2D.h"
#include "DrawColors.h"
#include "DrawProfList.h"
#include "DrawProfModule.h"
#include "DrawProfRoutines.h"
#include "EngineMessages.h"
#include "FctStrEdit.h"
#include "FisLay.h"
#include "FisLsp.h"
#include "FontMeasure.h"
#include "OptPosTxt.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The station line where a cross section was cut: grey, CAD colour 9.
constexpr TColor CutStationColor = 0x00808080;
constexpr int CutStationCadColor = 9;
// The frame of the extents in the sheet view: a light blue.
constexpr TColor LimitsColor = 0x00F0CAA6;

// Neighbouring reference levels closer than this are the same.
constexpr double ZrefTolerance = 1e-8;
// Station-line pieces in the bands no longer than this are not drawn.
constexpr double PieceTolerance = 1e-8;

// The preview colour of a CAD colour; below 1 the table colour.
TColor ColorOrTable(int CadCul) {
    return CadCul < 1 ? PrfTabColor : TColor(AciToColor(CadCul));
}

// How a station line is drawn.
struct StationPen {
    TColor Cul = 0;
    TPenStyle LStyle = psSolid;
    QString LinType;
    int CadCul = CadByLayer;
};

// Table colour and solid; an axis station in the axis line type (and colour
// when one is set); a station where the cross section was cut grey in the
// profile line's type.
StationPen StationPenOf(const DateProfRec& Station, bool IsCut, const QString& TipLinCnxProf,
                        int CulLinCnxProf, const QString& TipLinSectProf) {
    StationPen pen{PrfTabColor, psSolid, QString(), CadByLayer};
    if (Station.IsPntCnx) {
        pen.LStyle = LineTypePenStyle(TipLinCnxProf);
        pen.LinType = TipLinCnxProf;
        // Without a set colour only the line type changes; the pen keeps the table colour and
        // CadByLayer.
        if (CulLinCnxProf > 0) {
            pen.Cul = AciToColor(CulLinCnxProf);
            pen.CadCul = CulLinCnxProf;
        }
    }
    // Tested last and replaces the whole pen, so a station that is both an axis station and a cut
    // is drawn as a cut.
    if (IsCut)
        pen = {CutStationColor, LineTypePenStyle(TipLinSectProf), TipLinSectProf,
               CutStationCadColor};
    return pen;
}

// The point Distance beyond Through on the line from From through Through;
// none when the two points coincide.
bool PointBeyond(const Point2DRec& From, const Point2DRec& Through, double Distance,
                 Point2DRec& Result) {
    const double dx = Through.X - From.X;
    const double dy = Through.Y - From.Y;
    const double length = std::hypot(dx, dy);
    // The negated comparison also rejects a NaN length, which length <= 0 would let through to the
    // division below.
    if (!(length > 0) || !std::isfinite(length))
        return false;
    // From (0,0) through (3,4) with Distance 5, the length is 5 and the result is (6,8).
    Result = {Through.X + dx / length * Distance, Through.Y + dy / length * Distance};
    return true;
}

// The caption with its part between the only two quotes (both included)
// replaced by the object denomination; unchanged without a denomination or
// with another number of quotes.
QString WithObjectDenomination(const QString& Caption, const QString& Denomination) {
    if (Denomination.isEmpty() || Caption.count(u'"') != 2)
        return Caption;
    const qsizetype first = Caption.indexOf(u'"');
    const qsizetype second = Caption.indexOf(u'"', first + 1);
    QString result = Caption;
    // Both quotes go with the text between them: in Dist "X" m they stand at 5 and 7, so three
    // characters are replaced and denomination A1 gives Dist A1 m.
    return result.replace(first, second - first + 1, Denomination);
}

// Vertical pieces (top, bottom) of a line down the bands, top first; a piece
// that meets the one above it joins it.
class LinePieces {
public:
    void Add(double Top, double Bottom) {
        // y falls down the bands, so a new Top at or above the last bottom means touching or
        // overlapping. (10,8) followed by (8,5) becomes (10,5); the minimum keeps a shorter
        // overlapping piece from cutting the earlier one back. Pieces must arrive from the top
        // down, because only the last one is compared.
        if (!Pieces.empty() && Top >= Pieces.back().second)
            Pieces.back().second = std::min(Pieces.back().second, Bottom);
        else
            Pieces.emplace_back(Top, Bottom);
    }
    std::vector<std::pair<double, double>> Pieces;
};

// The table layer of a profile drawn as a block.
const QString BlockTabLayer = QStringLiteral("0");

} // namespace

const QString& TDrawProf::TabLayer() const {
    // In CAD, entities on layer "0" inside a block take the layer of its insert, and
    // AddLspBlockInsert puts that insert on PrfTabLayer.
    return FDrawInBlock ? BlockTabLayer : PrfTabLayer;
}

void TDrawProf::LoadObjToContainer(bool ClearContainer) {
    // True means a block definition was written, which shows nothing until it is inserted; a
    // profile drawn directly needs no insert.
    if (DrawToContainer(ClearContainer))
        AddLspBlockInsert();
}

bool TDrawProf::LoadLspBlockToContainer() {
    // Writes the block definition without inserting it and tells the caller whether there is one;
    // the insert is then left to AddLspBlockInsert. The preview is not cleared.
    return DrawToContainer(false);
}

void TDrawProf::AddLspBlockInsert() {
    // Relies on DrawToContainer having put PinsX and PinsY back, since they are zero while the
    // block is being drawn.
    LspContainer->AddInsertBlkAnonim(PinsX, PinsY, 0, PrfTabLayer, 0, false, QString());
}

bool TDrawProf::DrawToContainer(bool ClearContainer) {
    // Clearing comes before the checks below, so a profile with too few stations leaves an empty
    // preview and not the previous drawing.
    if (FDraw2D && Container2D && ClearContainer)
        Container2D->ClearAll();
    TLstDateProf& stations = *FLstDateProf;
    if ((!FDraw2D && !IsLspContainer) || stations.Count() < 2)
        return false;

    const double savedPinsX = PinsX;
    const double savedPinsY = PinsY;
    const bool asBlock = IsDrawBlkAnon && IsLspContainer && LspContainer;
    // The block is drawn about the origin and gets its place from the insert. From here to the
    // matching branch at the end there must be no early return, or the pins would stay at zero and
    // the block would stay open.
    if (asBlock) {
        FDrawInBlock = true;
        PinsX = 0;
        PinsY = 0;
        LspContainer->AddAntetBlkAnonim(0, 0, 0);
    }

    MakeAllOperation();
    TLstDrawProf* pieces = LstDrawProfSplit();
    // Split pieces replace the whole drawing: when there are some and splitting is on, none of the
    // table, line or band steps below run for this profile.
    if (pieces && pieces->Count() > 0 && IsSplitLng) {
        pieces->LoadSplitPL_ToContainer();
    } else {
        // Works on the station list that the drawing steps below read, so it has to run before
        // them.
        stations.RemoveLinesAndTexts(IsProfLong, IsConectedPT, UseDistMinLin, OrgAxDistMinLin,
                                     DistMinLin);
        DrawTable();
        DrawLinesProf();
        DrawSmallLines();
        DrawAllRub();
        if (ViewMode == vmFull) {
            DrawDimProf();
            DrawDimBanda(true);
            if (IsDrawSplitLng)
                DrawDimOriz(PinsX, DimSplitLng, DimLineOffset());
            // The fixed length takes precedence over the cut length, so at most one of these two
            // dimensions appears; the split length is drawn independently of both.
            if (IsDrawLngFix)
                DrawDimOriz(PinsX, DimLngFix, DimLineOffset());
            else if (IsDrawCutLng)
                DrawDimOriz(PinsX, DimCutLng, DimLineOffset());
        }
        // Checked once, after all the steps, and the preview is emptied so that no partial profile
        // is left in it. The CAD container is not touched here.
        if (Container2D && Container2D->OutOfMemory()) {
            ShowEngineErrNr(MsgNrPreviewOutOfMemory, QString());
            Container2D->ClearAll();
        }
    }

    if (asBlock) {
        FDrawInBlock = false;
        PinsX = savedPinsX;
        PinsY = savedPinsY;
        LspContainer->AddEndBlkAnonim();
    }
    return asBlock;
}

void TDrawProf::DrawTable() {
    const double x0 = TableLeft();
    const double yT = TableTop();
    const double xC = x0 + DimCapTab / 2;
    const TColor titleColor = ColorOrTable(CulDenNr);
    const auto title = [&](const QString& text, double y, double height, double widthFactor) {
        // The width factor passed in is only a starting value; GetWtxtFit works out the one used
        // from the width of the caption column.
        const double factor =
            GetWtxtFit(text, height, widthFactor, FontsProf.FontCapTabToWin, DimCapTab);
        AddObjText(xC, y, height, factor, 0, 1, FontsProf.FontCapTabToWin,
                   FontsProf.FontCapTabToCad, text, titleColor, TabLayer(), CulDenNr, true,
                   FontsProf.IsShxFontCapTab);
    };
    if (!NumeProf.isEmpty()) {
        QString line1;
        QString line2;
        SplitTextInHalf(NumeProf, line1, line2);
        if (line2.isEmpty()) {
            title(line1, yT + F15_0mmUG, FHtxtNmProf, 1);
        } else {
            // The second line takes the height a single-line name would have and the first moves
            // above it, so the profile number below keeps its place.
            title(line1, yT + F18_0mmUG, FHtxtNmProf, 1);
            title(line2, yT + F15_0mmUG, FHtxtNmProf, 1);
        }
    }
    if (!NrProfil.isEmpty()) {
        QString text = NrProfil;
        if (IsDrawKmCapTab && IsConectedPT)
            text += u' ' + GetKmMFormatated(KMM);
        title(text, yT + F10_0mmUG, FHtxtNrProf, 0.85);
    }
    // A level shared by the whole profile is marked once here, over the caption column. With
    // several levels DrawLinesProf marks each one where it starts.
    if (!FLstDateProf->IsMultipleZref() && FLstDateProf->Count() > 0)
        DrawZref(FLstDateProf->GetFirstZref(), xC, yT);

    const double xEnd = x0 + GetLngTab();
    const auto tableLine = [&](double x1, double y1, double x2, double y2) {
        AddObjLine(x1, y1, x2, y2, 0, PrfTabColor, psSolid, TabLayer(), QString(), CadByLayer);
    };
    tableLine(x0, yT, xEnd, yT);
    if (ViewMode != vmSchematic && LstTabRub && LstTabRub->Count() > 0) {
        double y = yT;
        for (int i = 0; i < LstTabRub->Count(); ++i) {
            // y steps down to the lower edge of each band: with the top at 100 and bands of 10 and
            // 15, the lines lie at 90 and 75.
            y -= LstTabRub->GetItemRubTab(i).HrubUG;
            tableLine(x0, y, xEnd, y);
        }
        // The uprights end at FHtotrub below the top, so they meet the last band line only while
        // FHtotrub equals the sum of the band heights.
        for (const double x : {x0, x0 + DimCapTab, xEnd})
            tableLine(x, yT, x, yT - FHtotrub);
    }
    if (ViewMode == vmFull)
        DrawBandCaptions(yT);
}

void TDrawProf::SetFontCapTab(const QString& Caption, QString& FontWin, QString& FontCad,
                              bool& IsShx) const {
    // The three results are set together, so the fallback font never keeps the SHX flag of the
    // configured one. DrawBandCaptions measures through this method too, so a caption is measured
    // in the font it is drawn with.
    if (FontLacksGlyphs(FontsProf.FontCapTabToWin, Caption)) {
        FontWin = FontsProf.FontDefUni;
        FontCad = FontsProf.FontDefUni;
        IsShx = false;
    } else {
        FontWin = FontsProf.FontCapTabToWin;
        FontCad = FontsProf.FontCapTabToCad;
        IsShx = FontsProf.IsShxFontCapTab;
    }
}

void TDrawProf::DrawCaption(const QString& Caption, double y, const TabRubRec& Rub) {
    QString fontWin;
    QString fontCad;
    bool isShx = false;
    SetFontCapTab(Caption, fontWin, fontCad, isShx);
    AddObjText(TableLeft() + DimCapTab / 2, y, Rub.HCtxtUG, Rub.WCtxt, 0, 4, fontWin, fontCad,
               Caption, PrfTabColor, TabLayer(), CadByLayer, false, isShx);
}

void TDrawProf::DrawBandCaptions(double yT) {
    if (!LstTabRub)
        return;
    const double m = F1_0mmUG;
    const auto width = [this](const QString& caption, const TabRubRec& rub) {
        QString fontWin;
        QString fontCad;
        bool isShx = false;
        SetFontCapTab(caption, fontWin, fontCad, isShx);
        return GetTextWidthScaled(caption, rub.HCtxtUG, rub.WCtxt, fontWin);
    };
    double s = 0;
    for (int i = 0; i < LstTabRub->Count(); ++i) {
        const TabRubRec rub = LstTabRub->GetItemRubTab(i);
        s += rub.HrubUG;
        // s already includes this band, so yT - s is its lower edge. With yT 100 and bands of 10
        // and 20, the middles are 95 and 80.
        const double middle = yT - s + rub.HrubUG / 2;
        // Both lines lie half a text height plus half of m from the middle, which leaves a gap of
        // m between them. For a band of 12, text of 3 and m of 1, they are centred 8 and 4 above
        // the lower edge.
        const double upper = yT - s + (rub.HrubUG + rub.HCtxtUG) / 2 + m / 2;
        const double lower = yT - s + (rub.HrubUG - rub.HCtxtUG) / 2 - m / 2;
        QString caption1 = rub.Rlmb1;
        QString caption2 = rub.Rlmb2;
        if (rub.Ridx == RubObjDistIndex || rub.Ridx == RubObjCumIndex) {
            caption1 = WithObjectDenomination(caption1, DenObjLmb1);
            caption2 = WithObjectDenomination(caption2, DenObjLmb2);
        }
        if (LmbCapTab != 2) {
            const QString& caption = LmbCapTab == 1 ? caption2 : caption1;
            QString line1;
            QString line2;
            // A caption is split only when it is too wide and the band can hold two lines: text of
            // 3 and m of 1 need a height of 8. Otherwise it stays on one line, even if wider than
            // the column.
            if (width(caption, rub) > DimCapTab && rub.HrubUG >= 2 * rub.HCtxtUG + 2 * m)
                SplitTextInHalf(caption, line1, line2);
            if (!line2.isEmpty()) {
                DrawCaption(line1, upper, rub);
                DrawCaption(line2, lower, rub);
            } else {
                DrawCaption(caption, middle, rub);
            }
            continue;
        }
        // Both captions are wanted but the band is too low for two lines, so they are tried on one
        // line, first with the spaced joint and then with the narrower one. If neither fits the
        // column, they are drawn as two lines after all.
        if (rub.HrubUG < 2 * rub.HCtxtUG + m) {
            if (caption1.isEmpty() && caption2.isEmpty())
                continue;
            bool drawn = false;
            for (const QString& joint : {QStringLiteral(" / "), QStringLiteral("/")}) {
                const QString joined = caption1 + joint + caption2;
                if (width(joined, rub) <= DimCapTab) {
                    DrawCaption(joined, middle, rub);
                    drawn = true;
                    break;
                }
            }
            if (drawn)
                continue;
        }
        DrawCaption(caption1, upper, rub);
        DrawCaption(caption2, lower, rub);
    }
}

void TDrawProf::DrawZref(double Zref, double x, double y) {
    if (ViewMode == vmToPrint)
        return;
    const QString text = GetStrZref(Zref);
    const double w = GetTextWidthScaled(text, FHtxtZref, 1, FontsProf.FontDateTabToWin);
    AddObjText(x + F2_5mmUG, y + F3_6mmUG, FHtxtZref, 1, 0, 0, FontsProf.FontDateTabToWin,
               FontsProf.FontDateTabToCad, text, PrfTabColor, TabLayer(), CadByLayer, false,
               FontsProf.IsShxFontDateTab);
    // One open line: down from the upper right to the tip at (x, y), up to the upper left, then
    // right along the top and on under the text, whose measured width w sets its end.
    const TPoint2DArray marker{{x + F1_5mmUG, y + F3_0mmUG},
                               {x, y},
                               {x - F1_5mmUG, y + F3_0mmUG},
                               {x + F1_5mmUG + F2_0mmUG + w, y + F3_0mmUG}};
    AddObjPoly(marker, false, PrfTabColor, psSolid, TabLayer(), QString(), false, CadByLayer);
}

void TDrawProf::DrawLinesProf() {
    const TLstDateProf& stations = *FLstDateProf;
    const int n = stations.Count();
    if (n < 2)
        return;
    const double yT = TableTop();
    double x = FirstStationX();
    if (stations.IsMultipleZref())
        DrawZref(stations.GetFirstZref(), x + F5_0mmUG, yT);

    const TColor lineColor = ColorOrTable(CulLinSectProf);
    const TPenStyle lineStyle = LineTypePenStyle(TipLinSectProf);
    TPoint2DArray points;
    points.reserve(n + 2);
    // Ends the current polyline and empties the points, so that the next reference level starts a
    // line of its own.
    const auto emitProfile = [&] {
        AddObjPoly(points, false, lineColor, lineStyle, TabLayer(), TipLinSectProf, true,
                   CulLinSectProf);
        points.clear();
    };
    const auto stationLine = [&](double xs, double top, const StationPen& pen) {
        AddObjLine(xs, yT, xs, top, 0, pen.Cul, pen.LStyle, TabLayer(), pen.LinType, pen.CadCul);
    };

    Point2DRec previousQ;
    double previousA = 0;
    double previousZref = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const DateProfRec& here = stations.GetItemDate(i);
        const DateProfRec& next = stations.GetItemDate(i + 1);
        const double h = DrawnHeight(here.Z, here.Zref);
        // The segment to the next station is drawn on this station's level, even if the next one
        // has another. With Z 105 over 100 followed by 112 over 110, Q takes the height of 112
        // over 100, while the next pass places its P at 112 over 110.
        const double a = DrawnHeight(next.Z, here.Zref);
        const Point2DRec P{x, yT + h};
        const Point2DRec Q{x + here.Dnext, yT + a};
        const bool isCut = i == 0 && stations.FirstPntIsCut();
        const StationPen pen =
            StationPenOf(here, isCut, TipLinCnxProf, CulLinCnxProf, TipLinSectProf);
        Point2DRec beyond;
        // Added before P, so the line starts a little outside the cut and keeps the slope of the
        // first segment.
        if (isCut && PointBeyond(Q, P, F5_0mmUG, beyond))
            points.append(beyond);
        bool hasLine = here.DrawLin;
        // At a change of level the old line is finished at previousQ and a new one starts at P,
        // both at this x. The station line is forced here, even where DrawLin is off, because it
        // marks the step.
        if (i > 0 && std::fabs(here.Zref - previousZref) >= ZrefTolerance) {
            points.append(previousQ);
            emitProfile();
            DrawZref(here.Zref, x + F5_0mmUG, yT);
            hasLine = true;
        }
        points.append(P);
        // The line must reach the higher of the two profile ends that meet here; without a change
        // of level they practically coincide.
        if (hasLine)
            stationLine(x, yT + (i == 0 ? h : std::max(h, previousA)), pen);
        // Q is added only for the last segment, because elsewhere the next pass adds the same
        // point as its P, or previousQ at a change of level.
        if (i == n - 2) {
            points.append(Q);
            if (stations.LastPntIsCut() && PointBeyond(P, Q, F5_0mmUG, beyond))
                points.append(beyond);
        }
        previousQ = Q;
        previousA = a;
        previousZref = here.Zref;
        x += here.Dnext;
    }
    // The last station starts no segment, so the loop stops before it. Its line is drawn whatever
    // its DrawLin says, up to the end of the last segment on the level of the station before.
    stationLine(x, yT + previousA,
                StationPenOf(stations.GetItemDate(n - 1), stations.LastPntIsCut(), TipLinCnxProf,
                             CulLinCnxProf, TipLinSectProf));
    emitProfile();
}

void TDrawProf::DrawSmallLines() {
    if (ViewMode != vmFull || !LstTabRub || LstTabRub->Count() == 0)
        return;
    LinePieces pieces;
    double top = TableTop();
    for (int i = 0; i < LstTabRub->Count(); ++i) {
        const TabRubRec rub = LstTabRub->GetItemRubTab(i);
        const double bottom = top - rub.HrubUG;
        const auto ends = [&](double tick) {
            // The upper bound is kept from going below zero, because std::clamp needs ordered
            // bounds. A tick over half the band makes the two pieces overlap, and Add joins them
            // into one full line.
            tick = std::clamp(tick, 0.0, std::max(rub.HrubUG, 0.0));
            pieces.Add(top, top - tick);
            pieces.Add(bottom + tick, bottom);
        };
        switch (rub.Tlin) {
        case lmSmallEnds:
            ends(FDimLinSmall);
            break;
        case lmMedEnds: {
            // Leaves a gap of 5/3 of the text height in the middle of the band: height 10 and text
            // 3 give ticks of 2.5. If the text leaves no room, the small tick is used.
            const double tick = (rub.HrubUG - 5.0 / 3.0 * rub.HDtxtUG) / 2;
            ends(tick > 0 ? tick : FDimLinSmall);
            break;
        }
        case lmFull:
            pieces.Add(top, bottom);
            break;
        case lmNoLines:
            break;
        }
        top = bottom;
    }

    const TLstDateProf& stations = *FLstDateProf;
    double x = FirstStationX();
    for (int i = 0; i < stations.Count(); ++i) {
        const DateProfRec& station = stations.GetItemDate(i);
        if (station.DrawLin) {
            // The pieces depend only on the bands, so they are built once above and repeated at
            // each station that has its line.
            for (const auto& [pieceTop, pieceBottom] : pieces.Pieces)
                if (pieceTop - pieceBottom > PieceTolerance)
                    AddObjLine(x, pieceTop, x, pieceBottom, 0, PrfTabColor, psSolid, TabLayer(),
                               QString(), CadByLayer);
        }
        // Advances for stations without a line too, otherwise the following ones would shift left.
        x += station.Dnext;
    }
}

void TDrawProf::DrawAllRub() {
    const double yT = TableTop();
    const double xS = FirstStationX();
    // The margins are handed over before any of the drawing steps below run.
    FLstTxtRub->DstMgStart = DstMgStart;
    FLstTxtRub->DstMgEnd = DstMgEnd;
    if (ViewMode == vmFull && IsDrawCodes)
        DrawCods(xS, yT);
    if (IsDrawObj)
        DrawObjects(xS, yT);
    if (ViewMode == vmFull && LstTabRub) {
        double s = 0;
        for (int i = 0; i < LstTabRub->Count(); ++i) {
            const TabRubRec rub = LstTabRub->GetItemRubTab(i);
            s += rub.HrubUG;
            const double middle = yT - s + rub.HrubUG / 2;
            // The list is shared by the bands, so its centre height and text height must be set
            // for each one before its content is drawn.
            FLstTxtRub->Ymc = middle;
            FLstTxtRub->Htxt = rub.HDtxtUG;
            DrawRubContent(rub, xS, yT, middle);
        }
    }
    // The profile keeps no band texts: their memory serves the next profile
    // drawn on this thread rather than waiting for the job to end.
    FLstTxtRub->Release();
    if (ViewMode != vmToPrint && IsDrawMark)
        DrawMarks(xS, yT);
    if (ViewMode == vmSchematic)
        DrawSchemaTxt(xS, yT);
    else if (ViewMode == vmToPrint)
        DrawLimits();
}

void TDrawProf::DrawLimits() {
    const auto side = [this](double x1, double y1, double x2, double y2) {
        AddObjLine(x1, y1, x2, y2, 0, LimitsColor, psDot, QString(), QString(), CadByLayer);
    };
    side(Xmin, Ymin, Xmax, Ymin);
    side(Xmax, Ymin, Xmax, Ymax);
    side(Xmax, Ymax, Xmin, Ymax);
    side(Xmin, Ymax, Xmin, Ymin);
}
