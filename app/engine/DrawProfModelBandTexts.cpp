// The contents of a profile's bands: point names, codes, slopes, levels,
// partial and cumulative distances, section numbers, chainage marks and the
// distances at objects.

#include "DrawProfModel.h"

#include "Angles.h"
#include "DrawColors.h"
#include "DrawProfModule.h"
#include "DrawProfRoutines.h"
#include "FctStrNumbers.h"
#include "FixedNotation.h"
#include "FontMeasure.h"
#include "OptPosTxt.h"

#include <geometry/RealMath.h>

#include <QDebug>

#include <cmath>
#include <numbers>

namespace {

// Lengths at or below this are no segment.
constexpr double LengthTolerance = 1e-10;
// Written after slopes when TipDecliv is 1. DrawDclvCell first checks that the band font has this
// glyph, because the sign may have to be drawn in a second font.
const QString PerMille = QStringLiteral("\u2030");

// Keeps the sign of x, so 2.3 gives 0.3 and -2.3 gives -0.3; DrawHmMark takes the absolute value
// afterwards.
double Fraction(double x) {
    return x - std::trunc(x);
}

// FloatToTextFixed(value, 1, decimals) written into `text`, in the buffer it
// has when that is its own and long enough; the text.
const QString& AssignFixedText(QString& text, double value, int decimals) {
    // The view points into this local, so the characters have to be in `text` before the function
    // returns. The returned reference is `text` itself and changes with the next call on the same
    // buffer.
    const FixedText fixed(value, 1, decimals);
    const QStringView units = fixed.view();
    return text.setUnicode(units.data(), units.size());
}

} // namespace

// A running sum of Dnext that begins at xS: lengths 4, 6 with xS = 10 give 10, 14, 20. Every
// station gets an entry, drawn or not, so the result can be indexed by station number. An empty
// list gives an empty vector.
std::vector<double> TDrawProf::StationXs(double xS) const {
    const TLstDateProf& stations = *FLstDateProf;
    std::vector<double> xs(size_t(stations.Count()));
    double x = xS;
    for (size_t i = 0; i < xs.size(); ++i) {
        xs[i] = x;
        x += stations.GetItemDate(int(i)).Dnext;
    }
    return xs;
}

// Returns the stations at which a run of nearly equal slope ends. The last station closes the
// final run and is added after the loop, which stops one station earlier, so it cannot appear
// twice. Fewer than two stations have no slope and give no ends.
std::vector<int> TDrawProf::GradeBreakEnds() const {
    const TLstDateProf& stations = *FLstDateProf;
    const int n = stations.Count();
    std::vector<int> ends;
    if (n < 2)
        return ends;
    // A setting of practically zero still needs a small tolerance, otherwise rounding noise
    // between equal slopes would break the run.
    const double tolerance = std::fabs(DifMinDecliv) <= 1e-10 ? 1e-10 : DifMinDecliv;
    const bool perMille = TipDecliv == 1;
    const auto slopeOf = [&](int i) {
        const DateProfRec& here = stations.GetItemDate(i);
        return SlopeBetween(here.Z, stations.GetItemDate(i + 1).Z, here.Dnext, perMille);
    };
    // This is the slope of the first segment in the current run, not of the previous segment, so a
    // slow drift cannot go unnoticed. With a tolerance of 0.5 and slopes 1.0, 1.3, 1.6, the third
    // is compared with 1.0 and starts a new run.
    double last = slopeOf(0);
    for (int i = 1; i + 1 < n; ++i) {
        const double slope = slopeOf(i);
        // A change between rising and falling breaks the run even within the tolerance, since one
        // cell can show only one direction. A level segment next to a sloping one is judged by the
        // tolerance alone.
        if (std::fabs(slope - last) > tolerance || (slope > 0 && last < 0) ||
            (slope < 0 && last > 0)) {
            ends.push_back(i);
            last = slope;
        }
    }
    ends.push_back(n - 1);
    return ends;
}

// Consecutive runs share a station: the end of one is the start of the next.
std::vector<TDrawProf::SlopeRun> TDrawProf::SlopeRuns() const {
    const TLstDateProf& stations = *FLstDateProf;
    const std::vector<double> xs = StationXs(0);
    std::vector<SlopeRun> runs;
    int first = 0;
    for (const int end : GradeBreakEnds()) {
        const double L = xs[size_t(end)] - xs[size_t(first)];
        // The slope is taken anew between the two ends of the run over its whole horizontal
        // length, so it can differ slightly from that of each segment inside it.
        runs.push_back({first, end, L,
                        SlopeBetween(stations.GetItemDate(first).Z, stations.GetItemDate(end).Z, L,
                                     TipDecliv == 1)});
        first = end;
    }
    return runs;
}

// Merges segments into cells that end at stations with DrawLin set. Lengths 2, 3, 4 with no line
// at station 1 give cells of 5 and 4. Value is the number to write, while Horizontal is the width
// on the drawing, so it is summed even when Along asks for lengths on the slope.
std::vector<TDrawProf::PartialDistance> TDrawProf::PartialDistances(bool Along) const {
    const TLstDateProf& stations = *FLstDateProf;
    const int n = stations.Count();
    // Stays -1 unless distances left of the axis are to be negative. Cell ends start at 1, so with
    // -1 the test further down never changes a sign.
    int axis = -1;
    if (!IsProfLong && IsDstPrtStNeg && IsConectedPT) {
        double toAxis = 0;
        stations.GetPntCnx(axis, toAxis);
    }
    std::vector<PartialDistance> result;
    PartialDistance current;
    double along = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const DateProfRec& here = stations.GetItemDate(i);
        const DateProfRec& next = stations.GetItemDate(i + 1);
        current.Horizontal += here.Dnext;
        if (Along)
            along += Dist3D(here.Z, next.Z, here.Dnext);
        // The last station closes a cell even without DrawLin, so the tail of the profile is not
        // lost.
        if (!next.DrawLin && i + 2 < n)
            continue;
        current.End = i + 1;
        current.Value = Along ? along : current.Horizontal;
        // Only a cell that lies wholly before the axis, or ends on it, turns negative; one that
        // spans the axis stays positive.
        if (current.End <= axis)
            current.Value = -current.Value;
        result.push_back(current);
        current = PartialDistance{i + 1, i + 1, 0, 0};
        along = 0;
    }
    return result;
}

// One entry per station, empty where nothing is to be written. Unless EveryStation is set, a
// station at practically no distance from its neighbour stays empty, because its text would fall
// on the neighbour's.
std::vector<std::optional<double>> TDrawProf::CumulativeDistances(bool Along,
                                                                  bool EveryStation) const {
    const TLstDateProf& stations = *FLstDateProf;
    const int n = stations.Count();
    std::vector<std::optional<double>> values(static_cast<size_t>(n));
    const auto segment = [&](int i) {
        const DateProfRec& here = stations.GetItemDate(i);
        return Along ? Dist3D(here.Z, stations.GetItemDate(i + 1).Z, here.Dnext) : here.Dnext;
    };
    int axis = -1;
    if (!IsProfLong && IsOrgDstCumAx && IsConectedPT) {
        double toAxis = 0;
        stations.GetPntCnx(axis, toAxis);
    }
    // Distances are counted outwards from the axis in both directions. With the axis at station 2
    // and lengths 3, 4, 5, the stations get 7, 4, 0, 5, the first two negative when IsDstCumStNeg
    // is set. An axis at station 0 has nothing to its left and takes the ordinary path below.
    if (axis >= 1) {
        double sum = 0;
        for (int k = axis - 1; k >= 0; --k) {
            const double length = segment(k);
            sum += length;
            if (EveryStation || length > LengthTolerance)
                values[size_t(k)] = IsDstCumStNeg ? -sum : sum;
        }
        values[size_t(axis)] = 0.0;
        sum = 0;
        for (int k = axis + 1; k < n; ++k) {
            const double length = segment(k - 1);
            sum += length;
            if (EveryStation || length > LengthTolerance)
                values[size_t(k)] = sum;
        }
        return values;
    }
    // The starting chainage KMM is used as origin only for the kind of distance it is itself
    // counted in: horizontal here, along the slope in the next line. Otherwise the stored start
    // value applies.
    double horizontal = IsOrgDstCumOKm && !IsKmCalc3D ? KMM : Dcum2D_Start;
    double sloped = IsOrgDstCumIKm && IsKmCalc3D ? KMM : Dcum3D_Start;
    double lastLength = 0;
    for (int i = 0; i < n; ++i) {
        const DateProfRec& here = stations.GetItemDate(i);
        // lastLength is the segment that leads to this station. The first station has none and is
        // therefore let through separately.
        if (EveryStation || (here.DrawLin && (i == 0 || lastLength > LengthTolerance)))
            values[size_t(i)] = Along ? sloped : horizontal;
        if (i + 1 < n) {
            // The length along the slope only where it is written.
            if (Along) {
                const double length3D = Dist3D(here.Z, stations.GetItemDate(i + 1).Z, here.Dnext);
                lastLength = length3D;
                sloped += length3D;
            } else {
                lastLength = here.Dnext;
            }
            horizontal += here.Dnext;
        }
    }
    return values;
}

// Only the slope band needs yT, since its symbols stand on the profile line and not in the band.
// Bands 4 and 6, and likewise 5 and 7, share a routine and differ in measuring horizontally or
// along the slope. Bands 8 to 11 stay empty on a cross section, and an unknown index draws
// nothing.
void TDrawProf::DrawRubContent(const TabRubRec& Rub, double xS, double yT, double yM) {
    const double H = Rub.HDtxtUG;
    const double W = Rub.WDtxt;
    const double Hrub = Rub.HrubUG;
    switch (Rub.Ridx) {
    case 0:
        DrawRubPcte(H, W, Hrub, xS, yM);
        break;
    case 1:
        DrawRubCods(H, W, Hrub, xS, yM);
        break;
    case 2:
        DrawRubDclv(H, W, Hrub, xS, yT, yM);
        break;
    case 3:
        DrawRubCote(H, W, Hrub, xS, yM);
        break;
    case 4:
    case 6:
        DrawRubDstP(H, W, Hrub, xS, yM, Rub.Ridx == 6);
        break;
    case 5:
    case 7:
        DrawRubDcum(H, W, Hrub, xS, yM, Rub.Ridx == 7);
        break;
    case 8:
        if (IsProfLong)
            DrawRubSect(H, W, Hrub, xS, yM);
        break;
    case 9:
        if (IsProfLong)
            DrawRubKm(H, W, Hrub, xS, yM);
        break;
    case 10:
        if (IsProfLong)
            DrawRubDstObj(H, W, Hrub, xS, yM);
        break;
    case 11:
        if (IsProfLong)
            DrawRubDcumObj(H, W, Hrub, xS, yM);
        break;
    default:
        break;
    }
}

void TDrawProf::AddDataText(double x, double y, double Htxt, double Wtxt, double Utxt, int Align,
                            const QString& Txt, bool Replace) {
    AddObjText(x, y, Htxt, Wtxt, Utxt, Align, FontsProf.FontDateTabToWin,
               FontsProf.FontDateTabToCad, Txt, PrfTabColor, TabLayer(), CadByLayer, Replace,
               FontsProf.IsShxFontDateTab);
}

void TDrawProf::AddBandLine(double x1, double y1, double x2, double y2) {
    AddObjLine(x1, y1, x2, y2, 0, PrfTabColor, psSolid, TabLayer(), QString(), CadByLayer);
}

// Leaves FDimLinSmall free above and below the text. A band of 6 with a margin of 1 limits a text
// of 5 to 4. The result is zero or negative when the band is no higher than both margins, so
// callers must test it before drawing.
double TDrawProf::HorizontalTextHeight(double HDtxtUG, double HrubUG) const {
    return std::min(HDtxtUG, HrubUG - 2 * FDimLinSmall);
}

// Only queues the text; DrawTxtRub draws it. These texts stand upright, so their length runs
// across the band, and with IsForceW the width factor is fitted to the band height less both
// margins.
void TDrawProf::AddRubTxt(QStringView Txt, double x, double HDtxtUG, double WDtxt, double HrubUG) {
    PosTxtRub& text = FLstTxtRub->AddTxt(Txt, x, WDtxt);
    if (IsForceW)
        text.Wtxt = GetWtxtFit(text.Txt, HDtxtUG, WDtxt, FontsProf.FontDateTabToWin,
                               HrubUG - 2 * FDimLinSmall);
}

// Optimise works on the queue as a whole, so every text of a band must be added before this call.
// Clearing the list at the end keeps these texts out of the next band.
void TDrawProf::DrawTxtRub() {
    if (IsOptVertTxt)
        FLstTxtRub->Optimise();
    for (int i = 0; i < FLstTxtRub->Count(); ++i) {
        const PosTxtRub& text = FLstTxtRub->GetItemPosTxt(i);
        AddDataText(text.Xmc, FLstTxtRub->Ymc, FLstTxtRub->Htxt, text.Wtxt, HalfPi, 4, text.Txt,
                    false);
    }
    FLstTxtRub->Clear();
}

// Shared by the bands that write one upright text per station. TextOf returns a view that may
// point into `scratch`, which the next call can overwrite, so each text must be used up within its
// own pass. Positions come from all stations, including those skipped for having no line or no
// text.
void TDrawProf::DrawStationTexts(const StationTextOf& TextOf, double HDtxtUG, double WDtxt,
                                 double HrubUG, double xS) {
    FLstTxtRub->Clear();
    const std::vector<double> xs = StationXs(xS);
    std::optional<FixedText> scratch;
    for (int i = 0; i < FLstDateProf->Count(); ++i) {
        const DateProfRec& st = FLstDateProf->GetItemDate(i);
        if (!st.DrawLin)
            continue;
        const QStringView text = TextOf(st, scratch);
        if (!text.isEmpty())
            AddRubTxt(text, xs[size_t(i)], HDtxtUG, WDtxt, HrubUG);
    }
    DrawTxtRub();
}

// The band's middle height is left unnamed because DrawTxtRub takes the vertical position from
// FLstTxtRub.
void TDrawProf::DrawRubPcte(double HDtxtUG, double WDtxt, double HrubUG, double xS, double) {
    DrawStationTexts(
        [](const DateProfRec& st, std::optional<FixedText>&) { return st.PtName.View(); }, HDtxtUG,
        WDtxt, HrubUG, xS);
}

void TDrawProf::DrawRubCods(double HDtxtUG, double WDtxt, double HrubUG, double xS, double) {
    DrawStationTexts([](const DateProfRec& st,
                        std::optional<FixedText>&) { return QStringView(st.PtCodTrad()); },
                     HDtxtUG, WDtxt, HrubUG, xS);
}

void TDrawProf::DrawRubCote(double HDtxtUG, double WDtxt, double HrubUG, double xS, double) {
    DrawStationTexts(
        [this](const DateProfRec& st, std::optional<FixedText>& scratch) {
            // Built in the caller's scratch and not in a local, so the view is still valid after
            // the lambda returns.
            return scratch.emplace(st.Z, 1, NrZecCote).view();
        },
        HDtxtUG, WDtxt, HrubUG, xS);
}

QString TDrawProf::FormatDclv(double Slope) const {
    return FloatToTextFixed(Slope, 1, NrZecDecliv) +
           (TipDecliv == 1 ? PerMille : QStringLiteral("%"));
}

// Draws the symbol and the line at the first station only. Each DrawDclvCell call then adds those
// at the end of its own run, so a boundary shared by two runs is drawn once.
void TDrawProf::DrawRubDclv(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yT,
                            double yM) {
    const TLstDateProf& stations = *FLstDateProf;
    const int n = stations.Count();
    if (n < 2)
        return;
    const std::vector<double> xs = StationXs(xS);
    // Symbols stand F8_0mmUG above the profile line at their station; GetHtBlkDclv must reserve
    // matching room.
    const auto symbolFoot = [&](int i) {
        const DateProfRec& st = stations.GetItemDate(i);
        return yT + DrawnHeight(st.Z, st.Zref) + F8_0mmUG;
    };
    DrawBlkDclv(xS, symbolFoot(0));
    AddBandLine(xS, yM + HrubUG / 2, xS, yM - HrubUG / 2);
    for (const SlopeRun& run : SlopeRuns())
        DrawDclvCell(xs[size_t(run.End)], run.L, run.Slope, symbolFoot(run.End), HDtxtUG, WDtxt,
                     HrubUG, yM);
}

void TDrawProf::DrawDclvCell(double xEnd, double L, double Slope, double yBlk, double HDtxtUG,
                             double WDtxt, double HrubUG, double yM) {
    DrawBlkDclv(xEnd, yBlk);
    // The symbol is already drawn, but a run without width has no room for a diagonal or texts,
    // and its closing line would fall on the previous one.
    if (std::fabs(L) < LengthTolerance)
        return;
    const double top = yM + HrubUG / 2;
    const double bottom = yM - HrubUG / 2;
    const double xStart = xEnd - L;
    if (std::fabs(Slope) <= LengthTolerance)
        AddBandLine(xStart, yM, xEnd, yM);
    else if (Slope > 0)
        AddBandLine(xStart, bottom, xEnd, top);
    else
        AddBandLine(xStart, top, xEnd, bottom);
    // The texts follow the diagonal of the cell, whose angle depends on the cell's size and not on
    // the real slope. A cell 10 wide and 10 high gives 45 degrees when rising and 315 when
    // falling.
    const double dy = std::fabs(Slope) <= LengthTolerance ? 0 : (Slope > 0 ? HrubUG : -HrubUG);
    double u = ArcTan2Positive(dy, L);
    // A negative L makes the diagonal point left. Turning it by half a circle keeps the texts from
    // standing upside down: 135 degrees becomes 315.
    if (u > HalfPi && u < 3 * HalfPi)
        u = NormalizeRad(u + std::numbers::pi);

    const double H = HDtxtUG;
    const double cx = xEnd - L / 2;
    // The slope is shifted by a third of the text height to the upper side of the diagonal; the
    // length goes as far to the lower side, so neither touches the line.
    const double upX = PolarX(cx, u + HalfPi, H / 3);
    const double upY = PolarY(yM, u + HalfPi, H / 3);
    const QString number = FloatToTextFixed(Slope, 1, NrZecDecliv);
    if (TipDecliv == 1 && FontLacksGlyphs(FontsProf.FontDateTabToWin, PerMille)) {
        // The sign in the fallback font after the number, the two centred
        // together on the cell.
        const double numberWidth = GetTextWidthScaled(number, H, WDtxt, FontsProf.FontDateTabToWin);
        const double signWidth = GetTextWidthScaled(PerMille, H, WDtxt, FontsProf.FontDefUni);
        // The number ends at `shift` and the sign begins F0_5mmUG after it. With widths 8 and 3
        // and a gap of 0.5, shift is 2.25, and the pair reaches from -5.75 to 5.75 around the
        // middle of the cell.
        const double shift = (numberWidth - signWidth) / 2 - F0_5mmUG / 2;
        AddDataText(PolarX(upX, u, shift), PolarY(upY, u, shift), H, WDtxt, u, 2, number, false);
        AddObjText(PolarX(upX, u, shift + F0_5mmUG), PolarY(upY, u, shift + F0_5mmUG), H, WDtxt, u,
                   0, FontsProf.FontDefUni, FontsProf.FontDefUni, PerMille, PrfTabColor, TabLayer(),
                   CadByLayer, false, false);
    } else {
        AddDataText(upX, upY, H, WDtxt, u, 1, FormatDclv(Slope), false);
    }
    AddDataText(PolarX(cx, u - HalfPi, H / 3), PolarY(yM, u - HalfPi, H / 3), H, WDtxt, u, 7,
                FloatToTextFixed(std::fabs(L), 1, NrZecDist), false);
    AddBandLine(xEnd, top, xEnd, bottom);
}

// `y` is the foot of the symbol. The drawn form has its circle centre 8 mm above the foot with a
// radius of 2 mm, so the 10 mm line ends at the top of the circle.
void TDrawProf::DrawBlkDclv(double x, double y) {
    if (!IsDrawBlkDclv)
        return;
    if (IsLspContainer) {
        AddObjInsert(x, y, Fmmpl, TabLayer(), ValidBlkDecliv);
        return;
    }
    const double yc = y + F8_0mmUG;
    AddObjArc(x, yc, F2_0mmUG, 3 * HalfPi, HalfPi, PrfTabColor, psSolid, true);
    AddObjCircle(x, yc, F2_0mmUG, PrfTabColor, psSolid, TabLayer(), QString(), CadByLayer);
    AddBandLine(x, y, x, y + F10_0mmUG);
}

// Writes each distance in the middle of its cell. A text wider than the cell is turned upright if
// the cell is no wider than the band is high; otherwise it stays level and is narrowed when
// IsForceW is set. With a band height of 10, a cell of 6 turns its text and a cell of 12 does not.
void TDrawProf::DrawRubDstP(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yM,
                            bool Along) {
    const double c = HorizontalTextHeight(HDtxtUG, HrubUG);
    if (c <= 0)
        return;
    const std::vector<double> xs = StationXs(xS);
    const QString& font = FontsProf.FontDateTabToWin;
    QString scratch;
    for (const PartialDistance& part : PartialDistances(Along)) {
        if (std::fabs(part.Value) <= LengthTolerance)
            continue;
        const double d = part.Horizontal;
        const QString& text = AssignFixedText(scratch, part.Value, NrZecDist);
        double factor = WDtxt;
        double angle = 0;
        // A negative d passes this test for any text, which is why the choices below use its
        // absolute value.
        if (GetTextWidthScaled(text, c, WDtxt, font) > d) {
            if (std::fabs(d) <= HrubUG) {
                angle = HalfPi;
                if (IsForceW)
                    factor = GetWtxtFit(text, c, WDtxt, font, HrubUG - FDimLinSmall);
            } else if (IsForceW) {
                factor = GetWtxtFit(text, c, WDtxt, font, std::fabs(d) - FDimLinSmall);
            }
        }
        AddDataText(xs[size_t(part.First)] + d / 2, yM, c, factor, angle, 4, text, false);
    }
}

void TDrawProf::DrawRubDcum(double HDtxtUG, double WDtxt, double HrubUG, double xS, double,
                            bool Along) {
    FLstTxtRub->Clear();
    const std::vector<double> xs = StationXs(xS);
    const std::vector<std::optional<double>> values = CumulativeDistances(Along, false);
    // The temporary FixedText lives until the end of the whole statement, so its view is valid
    // throughout AddRubTxt.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i])
            AddRubTxt(FixedText(*values[i], 1, NrZecDist).view(), xs[i], HDtxtUG, WDtxt, HrubUG);
    DrawTxtRub();
}

void TDrawProf::DrawRubSect(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yM) {
    const double c = HorizontalTextHeight(HDtxtUG, HrubUG);
    if (c <= 0)
        return;
    const std::vector<double> xs = StationXs(xS);
    for (int i = 0; i < FLstDateProf->Count(); ++i) {
        const DateProfRec& st = FLstDateProf->GetItemDate(i);
        if (!st.NrSect().isEmpty())
            AddDataText(xs[size_t(i)], yM, c, WDtxt, 0, 4, st.NrSect(), true);
    }
}

// Places a mark at every multiple of the step E within the profile. Without IsUseHm the step is a
// tenth of FactKMtoM, and DrawHmMark draws nothing at the steps between the posts.
void TDrawProf::DrawRubKm(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yM) {
    const double c = HorizontalTextHeight(HDtxtUG, HrubUG);
    const double E = IsUseHm ? FactHMtoM : FactKMtoM / 10;
    // A step that is zero, negative or not a number would never bring the loops below to their
    // end. The negated comparison also catches the last of these.
    if (c <= 0 || !(E > 0) || !std::isfinite(E) || !(FactKMtoM > 0) || !std::isfinite(KMM))
        return;
    int marks = 0;
    // Returns false once MaxBandMarks is reached, which ends the caller's loop. Steps where
    // DrawHmMark draws nothing are counted too.
    const auto place = [&](double x, double m) {
        if (IsZeroReal(Fraction(m / FactKMtoM)))
            DrawKmPost(x, m, c, WDtxt, HrubUG, yM);
        else
            DrawHmMark(x, m, c, WDtxt, yM);
        return ++marks < MaxBandMarks;
    };
    const auto stopped = [&] {
        qWarning().noquote() << "Chainage band: stopped after" << MaxBandMarks << "marks";
    };
    if (!IsKmCalc3D) {
        // Rounding down puts the grid at or before the start. With KMM = 250 and E = 100, m0 is
        // 200 and x0 lies 50 left of xS; 200 is skipped and 300 falls 50 right of xS.
        const double m0 = std::floor(KMM / E) * E;
        const double x0 = xS - (KMM - m0);
        // The farthest reach to the right of the first station. FLngDate and DstDateStart come
        // from SetMinMax, which must have run on the present stations.
        const double last = FLngDate - DstDateStart;
        // The first mark at or after KMM is the first or the second step.
        for (int k = 0; k <= MaxBandMarks + 1; ++k) {
            // Multiplied afresh for each step, so rounding errors do not add up along a long
            // profile.
            const double m = m0 + double(k) * E;
            if (m - KMM > last)
                return;
            if (m >= KMM && !place(x0 + double(k) * E, m))
                break;
        }
        stopped();
        return;
    }
    const TLstDateProf& stations = *FLstDateProf;
    const std::vector<double> xs = StationXs(xS);
    // `m` is the next mark to place and `k` the chainage at the end of the current segment,
    // counted along the slope. `m` is carried from segment to segment, so no mark is repeated or
    // lost.
    double m = std::ceil(KMM / E) * E;
    double k = KMM;
    for (int i = 0; i + 1 < stations.Count(); ++i) {
        const DateProfRec& here = stations.GetItemDate(i);
        const double length = Dist3D(here.Z, stations.GetItemDate(i + 1).Z, here.Dnext);
        k += length;
        // A segment without length would cause a division by zero below.
        if (!(length > 0))
            continue;
        // The part of the slope before the mark is scaled down to the horizontal. Dnext 30 with a
        // rise of 40 has length 50, so a mark 25 along the slope lies 15 to the right of the
        // station.
        for (; m <= k; m += E)
            if (!place(xs[size_t(i)] + (length - (k - m)) * here.Dnext / length, m)) {
                stopped();
                return;
            }
    }
}

// The frame leaves a third of the text height at each side, and the two lines join it to the
// band's edges without crossing the text.
void TDrawProf::DrawKmPost(double x, double Km, double Htxt, double WDtxt, double HrubUG,
                           double yM) {
    const QString text =
        DenKm + QString::number(std::llround(std::fabs(std::trunc(Km / FactKMtoM))));
    const double p = Htxt / 3;
    const double w = GetTextWidthScaled(text, Htxt, WDtxt, FontsProf.FontDateTabToWin);
    AddDataText(x, yM, Htxt, WDtxt, 0, 4, text, true);
    const double frameTop = yM + 5 * Htxt / 6;
    const double frameBottom = yM - 5 * Htxt / 6;
    TRectReal frame;
    frame.Left = x - w / 2 - p;
    frame.Bottom = frameBottom;
    frame.Right = x + w / 2 + p;
    frame.Top = frameTop;
    AddObjChen(frame, PrfTabColor, psSolid, TabLayer(), QString());
    AddBandLine(x, yM + HrubUG / 2, x, frameTop);
    AddBandLine(x, yM - HrubUG / 2, x, frameBottom);
}

void TDrawProf::DrawHmMark(double x, double Km, double Htxt, double WDtxt, double yM) {
    if (!IsUseHm)
        return;
    const double E = FactHMtoM;
    // The number within the current whole unit: 2300 with factors 1000 and 100 gives 0.3 * 10 = 3.
    // Rounding is needed because the fraction is seldom exact.
    const long long number = std::llround(std::fabs(FactKMtoM / E * Fraction(Km / FactKMtoM)));
    AddObjCircle(x, yM, F0_75mmUG, PrfTabColor, psSolid, TabLayer(), QString(), CadByLayer);
    AddDataText(x + F0_75mmUG + Htxt / 3, yM, Htxt, WDtxt, 0, 3, DenHm + QString::number(number),
                true);
}

// Each object closes a cell that reaches back to the previous object or to the start. The stretch
// after the last object gets no text.
void TDrawProf::DrawRubDstObj(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yM) {
    const double c = HorizontalTextHeight(HDtxtUG, HrubUG);
    if (c <= 0)
        return;
    const double top = yM + HrubUG / 2;
    const double bottom = yM - HrubUG / 2;
    AddBandLine(xS, top, xS, bottom);
    double x = xS;
    double start = xS;
    double sum = 0;
    for (int i = 0; i < FLstDateProf->Count(); ++i) {
        const DateProfRec& st = FLstDateProf->GetItemDate(i);
        // Nothing lies before the first station, so an object there closes no cell.
        if (i > 0 && st.IsObj) {
            AddDataText(start + sum / 2, yM, c, WDtxt, 0, 4, FloatToTextFixed(sum, 1, NrZecDist),
                        false);
            AddBandLine(x, top, x, bottom);
            sum = 0;
            start = x;
        }
        sum += st.Dnext;
        x += st.Dnext;
    }
}

void TDrawProf::DrawRubDcumObj(double HDtxtUG, double WDtxt, double HrubUG, double xS, double) {
    FLstTxtRub->Clear();
    double value = IsOrgDstCumOKm && !IsKmCalc3D ? KMM : Dcum2D_Start;
    double covered = 0;
    double x = xS;
    for (int i = 0; i < FLstDateProf->Count(); ++i) {
        const DateProfRec& st = FLstDateProf->GetItemDate(i);
        // `covered` is the distance since the last text written, not the last segment, so several
        // short segments together can make room for the next object's text. The first station is
        // written even without an object.
        if (i == 0 || (st.IsObj && covered > LengthTolerance)) {
            AddRubTxt(FixedText(value, 1, NrZecDist).view(), x, HDtxtUG, WDtxt, HrubUG);
            covered = 0;
        }
        value += st.Dnext;
        covered += st.Dnext;
        x += st.Dnext;
    }
    DrawTxtRub();
}
