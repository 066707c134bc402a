// The annotations of a profile: point codes above the table, names and codes
// in the schematic view, the start and end marks, the objects, and the
// dimensions of the options preview.

#include "DrawProfModel.h"

#include "Angles.h"
#include "DrawColors.h"
#include "DrawProfModule.h"
#include "FctStrNumbers.h"
#include "FisLay.h"
#include "FontMeasure.h"
#include "UnitSystems.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a profile's stations and sizes into texts, lines, circles and polylines, handing each to
// the AddObj emitters, which choose between the preview and the LISP program. The station
// annotations receive xS, the x of the first station, and yT, the top of the table. Drawn heights
// are measured up from yT, against each station's own Zref. The paper sizes, FLng2D and
// FDistToMove are read as they stand, so SetPlanScale and SetMinMax must have run first. For the
// options preview, DrawDimProf and DrawDimBanda decide which sizes to show, and DrawDimVert and
// DrawDimOriz draw them.
constexpr TColor Black = 0x00000000;
const QString DimensionFont = QStringLiteral("ARIAL");
constexpr double DimensionWidthFactor = 0.85;

// A preview colour of a CAD colour; below 1 the table colour.
TColor ColorOrTable(int CadCul) {
    return CadCul < 1 ? PrfTabColor : TColor(AciToColor(CadCul));
}

} // namespace

void TDrawProf::DrawCods(double xS, double yT) {
    const std::vector<double> xs = StationXs(xS);
    for (int i = 0; i < FLstDateProf->Count(); ++i) {
        const DateProfRec& st = FLstDateProf->GetItemDate(i);
        // A station whose line is suppressed gets no code either, so codes keep the spacing of the
        // station lines.
        if (st.DrawLin && !st.PtCodTrad().isEmpty())
            AddObjText(xs[size_t(i)], yT, FHtxtCods, 1, HalfPi, 3, FontsProf.FontDateTabToWin,
                       FontsProf.FontDateTabToCad, st.PtCodTrad(), PrfCodesColor, PrfCodesLayer,
                       CadByLayer, true, FontsProf.IsShxFontDateTab);
    }
}

void TDrawProf::DrawSchemaTxt(double xS, double yT) {
    const std::vector<double> xs = StationXs(xS);
    for (int i = 0; i < FLstDateProf->Count(); ++i) {
        const DateProfRec& st = FLstDateProf->GetItemDate(i);
        const double x = xs[size_t(i)];
        // The name stands 1 mm above the station's point on the profile, while the code below
        // hangs from the table top. The two therefore stay apart at any level at or above Zref.
        AddObjText(x, yT + DrawnHeight(st.Z, st.Zref) + F1_0mmUG, FHtxtCods, 1, HalfPi, 3,
                   FontsProf.FontDateTabToWin, FontsProf.FontDateTabToCad, st.PtName, PrfTabColor,
                   TabLayer(), CadByLayer, true, FontsProf.IsShxFontDateTab);
        AddObjText(x, yT - F0_5mmUG, FHtxtCods, 1, HalfPi, 5, FontsProf.FontDateTabToWin,
                   FontsProf.FontDateTabToCad, st.PtCodTrad(), PrfCodesColor, PrfCodesLayer,
                   CadByLayer, true, FontsProf.IsShxFontDateTab);
    }
}

void TDrawProf::DrawMarks(double xS, double yT) {
    const TLstDateProf& stations = *FLstDateProf;
    const int n = stations.Count();
    if (n < 1)
        return;
    const TColor color = ColorOrTable(CulMark);
    const int cadColor = CulMark < 1 ? CadByLayer : CulMark;
    // Gap between a mark's texts and its station line, a third of the text height: 0.5 for a
    // height of 1.5.
    const double g = HtxtMark / 3;
    // An empty Txt means no text: it measures 0 wide and draws nothing, so either side of a mark
    // can be left out.
    struct MarkText {
        QString Txt;
        QString FontWin;
        QString FontCad;
        bool IsShx = false;
    };
    const MarkText markFont{QString(), FontsProf.FontMarkToWin, FontsProf.FontMarkToCad,
                            FontsProf.IsShxFontMark};
    const auto chosenFont = [&](const QString& text, bool defaultFont) {
        // The replacement font serves both the preview and the CAD side and is never an SHX font,
        // so all three font fields change together.
        if (defaultFont)
            return MarkText{text, FontsProf.FontDefUni, FontsProf.FontDefUni, false};
        MarkText result = markFont;
        result.Txt = text;
        return result;
    };
    const auto width = [&](const MarkText& t) {
        return t.Txt.isEmpty() ? 0.0 : GetTextWidthScaled(t.Txt, HtxtMark, WtxtMark, t.FontWin);
    };
    const auto text = [&](const MarkText& t, double x, double y) {
        if (!t.Txt.isEmpty())
            AddObjText(x, y, HtxtMark, WtxtMark, HalfPi, 1, t.FontWin, t.FontCad, t.Txt, color,
                       TabLayer(), cadColor, false, t.IsShx);
    };
    // Text 1 left of the station line, text 2 right of it, both upright
    // above the table; a line up to them when they stand above the profile.
    const auto mark = [&](double x, int station, const MarkText& left, const MarkText& right) {
        const double W = std::max(width(left), width(right));
        // Upright texts run along y, so their width is the height they take. Both are centred at
        // the same y, and the longer one starts g above the table.
        const double y = yT + g + W / 2;
        text(left, x - g, y);
        // An upright text extends to the left of its base line. The right text is therefore moved
        // a full text height further out: with height 1.5 and g 0.5 its base line is at x + 2, and
        // the letters begin near x + 0.5.
        text(right, x + HtxtMark + g, y);
        const DateProfRec& st = stations.GetItemDate(station);
        const double l = DrawnHeight(st.Z, st.Zref);
        // With W 12, profile height 8 and g 0.5, the line runs from 8.5 to 13 above the table,
        // ending g past the top of the longer text. A profile at least as high as W needs no extra
        // line.
        if (W > l)
            AddObjLine(x, yT + l + g, x, yT + W + 2 * g, 0, PrfTabColor, psSolid, TabLayer(),
                       QString(), CadByLayer);
    };

    MarkText startChainage = markFont;
    startChainage.Txt = GetKmMFormatated(KMM);
    // Without a start text the chainage takes the outer, left side. With one, the text goes there
    // and the chainage moves to the right.
    if (TxtStartMark.isEmpty())
        mark(xS, 0, startChainage, MarkText{});
    else
        mark(xS, 0, chosenFont(TxtStartMark, ChgFontStartMark), startChainage);

    MarkText endChainage = markFont;
    // The chainage may advance by the inclined length, but the mark below is still placed at the
    // horizontal length, because the drawing's x axis is horizontal.
    endChainage.Txt = GetKmMFormatated(KMM + (IsKmCalc3D ? FLng3D : FLng2D));
    const MarkText endText =
        TxtEndMark.isEmpty() ? MarkText{} : chosenFont(TxtEndMark, ChgFontEndMark);
    mark(xS + FLng2D, n - 1, endText, endChainage);
}

void TDrawProf::DrawObjects(double xS, double yT) {
    const TColor color = ColorOrTable(CulObj);
    const double H = FHtxtCorpObj;
    const QString& face = FontsProf.FontDateTabToWin;
    const auto line = [&](double x1, double y1, double x2, double y2) {
        AddObjLine(x1, y1, x2, y2, 0, color, psSolid, TabLayer(), QString(), CulObj);
    };
    const auto poly = [&](const TPoint2DArray& points) {
        AddObjPoly(points, false, color, psSolid, TabLayer(), QString(), false, CulObj);
    };
    const auto label = [&](double x, double y, const QString& text) {
        AddObjText(x, y, H, 1, 0, 1, face, FontsProf.FontDateTabToCad, text, color, TabLayer(),
                   CulObj, false, FontsProf.IsShxFontDateTab);
    };
    const auto levelText = [this](double level) { return FloatToTextFixed(level, 1, NrZecCote); };
    const auto labelWidth = [&](const QString& text) {
        return GetTextWidthScaled(text, H, 1, face);
    };
    // The leader from (x, y): an arrowhead and a shoulder of width w under
    // the labels.
    const auto leader = [&](double x, double y, double w) {
        // One stroke draws the whole leader: the arrowhead as a closed loop from its base through
        // the tip and back, then the 45 degree shaft to 5 mm out and up, then the shoulder. The
        // shoulder is H / 3 longer than the label at each end.
        poly({{x + F1_5mmUG, y + F1_5mmUG},
              {x + F1_0mmUG, y + F2_0mmUG},
              {x, y},
              {x + F2_0mmUG, y + F1_0mmUG},
              {x + F1_5mmUG, y + F1_5mmUG},
              {x + F5_0mmUG, y + F5_0mmUG},
              {x + F5_0mmUG + w + 2 * H / 3, y + F5_0mmUG}});
        // The middle of the shoulder, where the labels are centred. With w 6 and H 1.8 in
        // millimetres, the shoulder is 7.2 long and its middle lies 8.6 right of x.
        return x + F5_0mmUG + (w + 2 * H / 3) / 2;
    };

    const std::vector<double> xs = StationXs(xS);
    for (int i = 0; i < FLstDateProf->Count(); ++i) {
        const DateProfRec& st = FLstDateProf->GetItemDate(i);
        if (!st.IsObj)
            continue;
        const double x = xs[size_t(i)];
        const double c = yT + DrawnHeight(st.Z, st.Zref);
        // The object's height gets the same vertical exaggeration as the levels: at 1:1000
        // horizontally and 1:100 vertically, a 2 m object is drawn 20 units high.
        const double e = c + st.dHobj * ScLung / ScCote;
        if (IsLspContainer) {
            // A single polyline forms the symbol by doubling back over the foot and ending across
            // the top, so it is one entity in the drawing.
            poly({{x - F1_5mmUG, c},
                  {x + F1_5mmUG, c},
                  {x, c},
                  {x, e},
                  {x + F1_5mmUG, e},
                  {x - F1_5mmUG, e}});
        } else {
            line(x - F1_5mmUG, c, x + F1_5mmUG, c);
            line(x, c, x, e);
            line(x - F3_0mmUG, e, x + F3_0mmUG, e);
        }
        if (!st.NrObj().isEmpty()) {
            // The circle's centre is 8 mm above the top, and the 45 degree leader from that top
            // passes 8 / sqrt(2) = 5.66 mm from it. Limiting the text to 2 * (5.66 - 1.5) = 8.31
            // mm gives a radius of 4.66 mm with the 0.5 mm rim, leaving 1 mm to the leader. The
            // limit applies only with IsForceW, and only as far as GetWtxtFit can narrow the text.
            const double fit = 2 * (F8_0mmUG * std::sqrt(2.0) / 2 - F1_5mmUG);
            const double f = IsForceW ? GetWtxtFit(st.NrObj(), H, 1, face, fit) : 1;
            // At least the text height, so that a narrow number such as a single digit still fits
            // its circle vertically.
            const double w = std::max(GetTextWidthScaled(st.NrObj(), H, f, face), H);
            AddObjCircle(x, e + F8_0mmUG, w / 2 + F0_5mmUG, color, psSolid, TabLayer(), QString(),
                         CulObj);
            AddObjText(x, e + F8_0mmUG, H, f, 0, 4, face, FontsProf.FontDateTabToCad, st.NrObj(),
                       color, TabLayer(), CulObj, true, FontsProf.IsShxFontDateTab);
        }
        if (IsDrawObjDown) {
            const QString text = QStringLiteral("H=") + levelText(st.Z);
            const double xl = leader(x, c, labelWidth(text));
            label(xl, c + F5_0mmUG + H / 3, text);
        }
        if (IsDrawObjUp) {
            const QString top = QStringLiteral("H=") + levelText(st.Z + st.dHobj);
            const QString height = QStringLiteral("h=") + levelText(st.dHobj);
            // Both labels share one shoulder, so the wider one sets its length.
            const double xl = leader(x, e, std::max(labelWidth(top), labelWidth(height)));
            label(xl, e + F5_0mmUG + H / 3, top);
            // The base line is 4 * H / 3 under the shoulder, which leaves the same H / 3 gap below
            // it as the top level has above it.
            label(xl, e + F5_0mmUG - 4 * H / 3, height);
        }
    }
}

namespace {

// The text of a dimension: the paper size with the unit.
QString DimensionText(double Length, double mmpl, int Decimals, int SysUnits) {
    // Dividing by the drawing units per paper unit recovers the plotted size: a length of 50 at
    // 0.5 units per millimetre reads 100.
    return FloatToTextFixed(Length / mmpl, 0, Decimals) + UMSmallNames[SysUnits == 1 ? 1 : 0];
}

} // namespace

void TDrawProf::DrawDimOriz(double Xins, double Xdim, double Offs) {
    const auto line = [this](double x1, double y1, double x2, double y2) {
        AddObjLine(x1, y1, x2, y2, 0, Black, psSolid, QString(), QString(), CadByLayer);
    };
    // Xins is given before the alignment shift, so passing PinsX starts the dimension at the
    // table's left edge.
    const double xa = Xins - FDistToMove;
    const double xb = xa + Xdim;
    const double yd = PinsY - Offs;
    for (const double x : {xa, xb}) {
        line(x, PinsY - F1_0mmUG, x, yd - F5_0mmUG);
        line(x, yd - F2_5mmUG, x, yd + F2_5mmUG);
    }
    line(xa + F5_0mmUG, yd, xb - F5_0mmUG, yd);
    // The sign of inward mirrors the arrowhead, so both tips touch the measured ends: for ends at
    // 0 and 100 mm the bases lie at 5 and 95, where the dimension line stops.
    for (const auto& [tip, inward] : {std::pair{xa, F5_0mmUG}, std::pair{xb, -F5_0mmUG}}) {
        line(tip, yd, tip + inward, yd + F1_0mmUG);
        line(tip, yd, tip + inward, yd - F1_0mmUG);
        line(tip + inward, yd + F1_0mmUG, tip + inward, yd - F1_0mmUG);
    }
    AddObjText((xa + xb) / 2, yd - F1_0mmUG - F5_0mmUG, F5_0mmUG, DimensionWidthFactor, 0, 1,
               DimensionFont, DimensionFont, DimensionText(Xdim, Fmmpl, NrZecDist, SysUnits), Black,
               QString(), CadByLayer, false, false);
}

void TDrawProf::DrawDimVert(double Yins, double Ydim, double Offs) {
    const auto line = [this](double x1, double y1, double x2, double y2) {
        AddObjLine(x1, y1, x2, y2, 0, Black, psSolid, QString(), QString(), CadByLayer);
    };
    const double x0 = TableLeft();
    // Yins is an absolute y, while the x position comes from the table's shifted left edge; Offs
    // is measured leftwards from there.
    const double xd = x0 - Offs;
    const double ya = Yins;
    const double yb = Yins + Ydim;
    for (const double y : {ya, yb}) {
        line(x0 - F1_0mmUG, y, xd - F5_0mmUG, y);
        line(xd - F2_5mmUG, y, xd + F2_5mmUG, y);
    }
    line(xd, ya + F5_0mmUG, xd, yb - F5_0mmUG);
    for (const auto& [tip, inward] : {std::pair{ya, F5_0mmUG}, std::pair{yb, -F5_0mmUG}}) {
        line(xd, tip, xd + F1_0mmUG, tip + inward);
        line(xd, tip, xd - F1_0mmUG, tip + inward);
        line(xd + F1_0mmUG, tip + inward, xd - F1_0mmUG, tip + inward);
    }
    AddObjText(xd - F1_0mmUG, Yins + Ydim / 2, F5_0mmUG, DimensionWidthFactor, HalfPi, 1,
               DimensionFont, DimensionFont, DimensionText(Ydim, Fmmpl, NrZecDist, SysUnits), Black,
               QString(), CadByLayer, false, false);
}

void TDrawProf::DrawDimBanda(bool IsFirst) {
    if (IsDrawDimBanda)
        DrawDimVert(PinsY, DimBanda, F20_0mmUG);
    if (IsDrawBandaSus) {
        const double x0 = TableLeft();
        const double y = PinsY + DimBanda;
        // For later pieces the line begins DistProfO further left, bridging the gap to the piece
        // before so that the band's top reads as one line.
        AddObjLine(IsFirst ? x0 : x0 - DistProfO, y, x0 + GetLngTab(), y, 0, Red, psDot, QString(),
                   QString(), CadByLayer);
    }
}

void TDrawProf::DrawDimProf() {
    if (!IsDrawDimProf)
        return;
    // The band's dimension already occupies the first 20 mm position, so the profile's height
    // moves out to 40 mm when both are shown.
    DrawDimVert(PinsY, Ymax - Ymin, IsDrawDimBanda ? 2 * F20_0mmUG : F20_0mmUG);
    // The overall length is left out as soon as a split, spacing, fixed or cut length is switched
    // on.
    if (!IsDrawSplitLng && !IsDrawDistProf && !IsDrawLngFix && !IsDrawCutLng)
        DrawDimOriz(PinsX, Xmax - Xmin, F20_0mmUG);
    DrawLimits();
}
