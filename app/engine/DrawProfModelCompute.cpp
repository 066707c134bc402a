// The computation of a profile before it is drawn: reference levels, extents,
// fitting into the band, splitting into pieces and the length of a cross
// section.

#include "DrawProfModel.h"

#include "DrawProfList.h"
#include "DrawProfModule.h"
#include "DrawProfRoutines.h"
#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "FontMeasure.h"

#include <algorithm>
#include <cmath>

namespace {

// Differences of cumulative distances below this count as none.
constexpr double DistanceTolerance = 1e-8;

} // namespace

// The order matters. SetMinMax supplies the lengths and the band height that fitting, cutting and
// splitting read. Splitting comes after IncBanda because pieces copy the stations together with
// their reference levels.
void TDrawProf::MakeAllOperation() {
    TLstDateProf& stations = *FLstDateProf;
    if (stations.Count() < 2)
        return;
    // Pieces of an earlier run are dropped first, since DoSplitLng can return before it reaches
    // its own clearing.
    if (IsProfLong && LstDrawProfSplit())
        LstDrawProfSplit()->Clear();
    stations.VerFinalLst();
    if (ViewMode == vmSchematic) {
        stations.SetHasZref(false);
        if (!stations.StrZref().isEmpty())
            stations.SetAllZref(TextToReal(stations.StrZref()));
        else
            SetAllZrefToZrefmin();
        stations.SetHasZref(true);
    }
    SetAllZrefToZrefmin();
    SetPlanScale();
    SetMinMax();
    if (ViewMode != vmSchematic) {
        if (IsProfLong) {
            IncBanda();
            stations.SetIsMultipleZref();
            DoSplitLng();
        } else {
            MakeLngFixProfTrans(IsLngFix, DimLngFix);
            // A fixed length takes precedence over a cut length; MakeLngFixProfTrans does its own
            // cutting when the section is too long.
            MakeCutLngProfTrans(IsCutLng && !IsLngFix, DimCutLng);
            // Clearing the flag: neighbouring levels of a cross section are
            // never drawn as separate reference levels.
            if (stations.IsMultipleZref()) {
                const double first = stations.GetFirstZref();
                for (int i = 0; i < stations.Count(); ++i)
                    stations.SetZref(i, first);
                stations.SetIsMultipleZref();
            }
        }
    }
    stations.VerFinalLst();
}

// Recomputes every extent from the insertion point, so it can be repeated. It must run again after
// a change to stations, margins or reference levels, as the fitting and cutting methods do.
void TDrawProf::SetMinMax() {
    const TLstDateProf& stations = *FLstDateProf;
    const int n = stations.Count();
    Xmin = PinsX;
    Ymin = PinsY;

    FHtotrub = 0;
    if (ViewMode != vmSchematic && LstTabRub)
        for (int i = 0; i < LstTabRub->Count(); ++i)
            FHtotrub += LstTabRub->GetItemRubTab(i).HrubUG;

    double above = GetHtxtNume();
    for (int i = 0; i + 1 < n; ++i) {
        const DateProfRec& here = stations.GetItemDate(i);
        const DateProfRec& next = stations.GetItemDate(i + 1);
        // The end of a segment is measured against the reference level of its start, because the
        // whole segment is drawn at that level. The next station may have another one.
        above = std::max({above, DrawnHeight(here.Z, here.Zref), DrawnHeight(next.Z, here.Zref)});
    }
    // Sets FZmaxObj and FLmaxObj, both read below.
    GetObjMaxLZ();
    above = std::max({above, FZmaxObj, GetHtxtMarks()});
    if (ViewMode != vmSchematic && LstTabRub && LstTabRub->Count() > 0 &&
        LstTabRub->TabHasRubDecliv() && IsProfLong && IsDrawBlkDclv)
        above = std::max(above, GetHtBlkDclv());

    // FLng2D is the plain signed sum, while FLngDate is the full spread. Dnext of -3 and then 8
    // gives FLng2D 5, lowest -3 and highest 5, so FLngDate is 8 and DstDateStart is 3. Both limits
    // begin at 0 so that the first station is included.
    FLng2D = 0;
    FLng3D = 0;
    double cumulative = 0;
    double lowest = 0;
    double highest = 0;
    for (int i = 0; i < n; ++i) {
        const DateProfRec& here = stations.GetItemDate(i);
        FLng2D += here.Dnext;
        if (i + 1 < n)
            FLng3D += Dist3D(here.Z, stations.GetItemDate(i + 1).Z, here.Dnext);
        cumulative += here.Dnext;
        lowest = std::min(lowest, cumulative);
        highest = std::max(highest, cumulative);
    }
    FLngDate = highest - lowest;
    DstDateStart = std::fabs(lowest);

    // Texts at objects near the end may reach past the right margin, so the wider of the two
    // counts.
    Xmax = PinsX + DimCapTab + DstMgStart + std::max(FLngDate + DstMgEnd, FLmaxObj);
    Ymax = PinsY + FHtotrub + above;

    FDistToMove = 0;
    // The shift that brings the middle (2) or the right end (1) onto PinsX. With a heading of 40,
    // margins of 10 and a length of 100, these are 100 and 160. Other values leave the left end
    // there, except 3 on a cross section, which is handled below.
    if (IsProfLong || TipAlign != 3) {
        if (TipAlign == 2)
            FDistToMove = DimCapTab + (DstMgStart + FLngDate + DstMgEnd) / 2;
        else if (TipAlign == 1)
            FDistToMove = DimCapTab + DstMgStart + FLngDate + DstMgEnd;
    } else {
        int axis = -1;
        double toAxis = 0;
        stations.GetPntCnx(axis, toAxis);
        // Adds up everything from the left end to the axis, so the axis itself lands on PinsX.
        // Without a connection point nothing is shifted.
        if (axis >= 0)
            FDistToMove = DimCapTab + DstMgStart + DstDateStart + toAxis;
    }
    Xmin -= FDistToMove;
    Xmax -= FDistToMove;
}

// Room above the profile for its title. A name takes precedence over a number, and one that splits
// into two lines needs 3 mm more.
double TDrawProf::GetHtxtNume() const {
    if (!NumeProf.isEmpty()) {
        QString line1;
        QString line2;
        SplitTextInHalf(NumeProf, line1, line2);
        return (line2.isEmpty() ? F15_0mmUG : F18_0mmUG) + FHtxtNmProf;
    }
    if (!NrProfil.isEmpty())
        return F10_0mmUG + FHtxtNrProf;
    return 0;
}

// The texts' widths are returned as a height, because the room they need is measured upwards. A
// third of the text height is added at both ends.
double TDrawProf::GetHtxtMarks() const {
    if (!IsDrawMark)
        return 0;
    const double gap = HtxtMark / 3;
    const auto width = [this](const QString& text, const QString& face) {
        return GetTextWidthScaled(text, HtxtMark, WtxtMark, face);
    };
    const auto room = [&](double chainage, const QString& mark, bool defaultFont) {
        double w = width(GetKmMFormatated(chainage), FontsProf.FontMarkToWin);
        if (!mark.isEmpty())
            w = std::max(w,
                         width(mark, defaultFont ? FontsProf.FontDefUni : FontsProf.FontMarkToWin));
        return w + 2 * gap;
    };
    const double start = room(KMM, TxtStartMark, ChgFontStartMark);
    const double end = room(KMM + (IsKmCalc3D ? FLng3D : FLng2D), TxtEndMark, ChgFontEndMark);
    return std::max(start, end);
}

double TDrawProf::GetHtBlkDclv() const {
    const TLstDateProf& stations = *FLstDateProf;
    if (stations.Count() < 2)
        return 0;
    const auto drawnRoom = [&](int i) {
        const DateProfRec& here = stations.GetItemDate(i);
        // The sum of two distances used in drawing: the foot 8 mm above the line in DrawRubDclv
        // and the 10 mm symbol of DrawBlkDclv. Change them together.
        return DrawnHeight(here.Z, here.Zref) + F18_0mmUG;
    };
    double result = drawnRoom(0);
    // The same stations at which DrawRubDclv places its symbols, so room is reserved only where
    // one is drawn.
    for (const int end : GradeBreakEnds())
        result = std::max(result, drawnRoom(end));
    return result;
}

// FLmaxObj is measured to the right from the first station and FZmaxObj upwards from the reference
// level. Both are cleared first, so they stay zero when objects are not drawn.
void TDrawProf::GetObjMaxLZ() {
    FLmaxObj = 0;
    FZmaxObj = 0;
    const TLstDateProf& stations = *FLstDateProf;
    const int n = stations.Count();
    if (!IsDrawObj || n < 2)
        return;
    const double H = FHtxtCorpObj;
    const QString& face = FontsProf.FontDateTabToWin;
    const auto levelText = [this](double level) { return FloatToTextFixed(level, 1, NrZecCote); };
    const auto width = [&](const QString& text) { return GetTextWidthScaled(text, H, 1, face); };
    double x = 0;
    for (int i = 0; i < n; ++i) {
        const DateProfRec& st = stations.GetItemDate(i);
        if (st.IsObj) {
            const double h = DrawnHeight(st.Z, st.Zref);
            double top = 0;
            if (!st.NrObj().isEmpty()) {
                const double fit = 2 * (F8_0mmUG * std::sqrt(2.0) / 2 - F1_5mmUG);
                // The same limit on the text width must hold here as in the drawing, or the
                // reserved height would not match. Without IsForceW the full width counts.
                const double factor = IsForceW ? GetWtxtFit(st.NrObj(), H, 1, face, fit) : 1;
                const double w = GetTextWidthScaled(st.NrObj(), H, factor, face);
                top = F5_0mmUG + F3_0mmUG + w / 2 + F0_5mmUG;
            }
            if (IsDrawObjDown) {
                const double w = width(QStringLiteral("H=") + levelText(st.Z));
                FLmaxObj = std::max(FLmaxObj, x + F5_0mmUG + w + 2 * H / 3);
                FZmaxObj = std::max(FZmaxObj, h + F5_0mmUG + 4 * H / 3);
            }
            if (IsDrawObjUp) {
                // Two texts stand one above the other, so the wider one decides the reach to the
                // right.
                const double w = std::max(width(QStringLiteral("H=") + levelText(st.Z + st.dHobj)),
                                          width(QStringLiteral("h=") + levelText(st.dHobj)));
                FLmaxObj = std::max(FLmaxObj, x + F5_0mmUG + w + 2 * H / 3);
                top = std::max(top, F5_0mmUG + 4 * H / 3);
            }
            // The object's height is in level units and is multiplied by ScLung / ScCote to get
            // drawing units; `top` is already in these.
            FZmaxObj = std::max(FZmaxObj, h + st.dHobj * ScLung / ScCote + top);
        }
        x += st.Dnext;
    }
}

// Raises or lowers the reference level along the profile so that the line stays within the band
// height. Nothing changes when the profile already fits with the first station's level.
void TDrawProf::IncBanda() {
    TLstDateProf& stations = *FLstDateProf;
    const int n = stations.Count();
    if (!IsIncadrBanda || !IsProfLong || n < 2)
        return;
    const double R = stations.GetItemDate(0).Zref;
    // DimBanda includes the table, so only the rest is available to the line.
    const double band = DimBanda - FHtotrub;
    if (band <= 0)
        return;
    double highest = DrawnHeight(stations.GetItemDate(0).Z, R);
    for (int i = 1; i < n; ++i)
        highest = std::max(highest, DrawnHeight(stations.GetItemDate(i).Z, R));
    if (highest <= band)
        return;
    const auto floorRef = [this](double level) { return FloorToDec(level, NrZecCotaRef); };
    // This pass comes before the first SetZref, so giving up here leaves all reference levels as
    // they were.
    for (int i = 0; i + 1 < n; ++i) {
        const double e = DrawnHeight(stations.GetItemDate(i).Z, R);
        const double g = DrawnHeight(stations.GetItemDate(i + 1).Z, R);
        if (std::max(e, g) - floorRef(std::min(e, g)) > band)
            return;
    }
    // The band height turned into level units: 50 with ScLung 1000 and ScCote 100 is 5.
    const double bandLevels = band * ScCote / ScLung;
    double Zr = R;
    for (int i = 0; i + 1 < n; ++i) {
        stations.SetZref(i, Zr);
        const double a = stations.GetItemDate(i).Z;
        const double b = stations.GetItemDate(i + 1).Z;
        const auto outside = [&](double z) { return z < Zr || z > Zr + bandLevels; };
        // A level is kept as long as both ends of the segment fit above it, which keeps the number
        // of steps low. The first segment always chooses afresh.
        if (i == 0 || outside(a) || outside(b)) {
            double lo = std::min(a, b);
            double hi = std::max(a, b);
            // Looks ahead and widens lo to hi while the following stations still fit, so the new
            // level serves as many segments as possible. With levels 12.3, 14, 16, 18, a limit of
            // 5 and rounding to whole numbers, 16 fits above 12 and 18 does not, so the search
            // stops and Zr is 12.
            for (int j = i + 1; j < n; ++j) {
                const double z = stations.GetItemDate(j).Z;
                // Measured from the rounded level, not from lo itself, because rounding down uses
                // up part of the band.
                if (z >= hi && z - floorRef(lo) <= bandLevels)
                    hi = z;
                else if (z <= lo && hi - floorRef(z) <= bandLevels)
                    lo = z;
                else if (!(floorRef(lo) < z && z < hi))
                    break;
            }
            Zr = floorRef(lo);
            stations.SetZref(i, Zr);
        }
    }
    stations.VerFinalLst();
    // New reference levels change the drawn heights, so the extents are out of date.
    SetMinMax();
}

// Shares the stations out among pieces no longer than DimSplitLng. Returns true only if at least
// two pieces result, and false leaves the profile to be drawn whole. A profile that runs back
// before its first station is not split.
bool TDrawProf::DoSplitLng() {
    TLstDateProf& stations = *FLstDateProf;
    const int n = stations.Count();
    TLstDrawProf* pieces = LstDrawProfSplit();
    if (!pieces || !IsSplitLng || !IsProfLong || n < 2 || !(GetLngTab() > DimSplitLng) ||
        DstDateStart > DistanceTolerance)
        return false;
    // The length left for stations in a piece after the heading and both margins.
    const double room = DimSplitLng - DimCapTab - DstMgStart - DstMgEnd;
    if (!(room > 0))
        return false;
    pieces->Clear();
    stations.VerFinalLst();

    double x = PinsX;
    double chainage = KMM;
    double d2 = Dcum2D_Start;
    double d3 = Dcum3D_Start;
    int first = 0;
    int number = 0;
    double horizontal = 0;
    double along = 0;
    for (int i = 0; i < n; ++i) {
        const DateProfRec& here = stations.GetItemDate(i);
        const bool isLast = i == n - 1;
        // The segment after station i is added before the test. If it is too much, the piece ends
        // at i and the segment goes to the next one. With room 100 and lengths 40, 50, 30, the sum
        // reaches 120 at station 2, so the first piece is 90 long.
        horizontal += here.Dnext;
        const double segment =
            isLast ? 0 : Dist3D(here.Z, stations.GetItemDate(i + 1).Z, here.Dnext);
        along += segment;
        // A piece holds at least one segment: one that is longer than the room
        // by itself makes a piece of its own.
        if (!((horizontal > room && i > first) || isLast))
            continue;
        horizontal -= here.Dnext;
        along -= segment;
        TDrawProf& piece = *pieces->AddItemProf();
        MakePieceProf(piece, first, i);
        piece.NrProfil = NrProfil + u'/' + QString::number(number + 1);
        piece.PinsX = x;
        piece.PinsY = PinsY;
        if (number == 0) {
            // MakePieceProf clears both marks; the start mark belongs to the first piece and the
            // end mark to the last.
            piece.TxtStartMark = TxtStartMark;
            piece.ChgFontStartMark = ChgFontStartMark;
            piece.IsDrawDimBanda = IsDrawDimBanda;
            piece.IsDrawSplitLng = IsDrawSplitLng;
            piece.IsDrawDistProf = false;
            if (!IsDrawInPage) {
                // The first piece keeps its alignment and its place, so it extends to the left of
                // PinsX. The later ones are aligned left and must be counted from its left end.
                // This runs after PinsX was assigned, so only they move.
                if (TipAlign == 1)
                    x -= DimSplitLng;
                else if (TipAlign == 2)
                    x = x - DimCapTab - (DimSplitLng - DimCapTab) / 2;
            }
        } else {
            piece.IsDrawDistProf = IsDrawSplitLng;
            if (!IsDrawInPage)
                piece.TipAlign = 0;
        }
        // Each piece continues the chainage and the distances where the one before ended; the sums
        // are advanced only after these assignments.
        piece.KMM = chainage;
        piece.Dcum2D_Start = d2;
        piece.Dcum3D_Start = d3;
        // The end margin fills the piece up to DimSplitLng: 200 less 40, 10 and 90 leaves 60. A
        // single segment longer than the room would give a negative margin, so 5 mm is the least.
        const double filling =
            std::max(DimSplitLng - DimCapTab - DstMgStart - horizontal, F5_0mmUG);
        piece.DstMgEnd = filling;
        if (isLast) {
            piece.TxtEndMark = TxtEndMark;
            piece.ChgFontEndMark = ChgFontEndMark;
            // The last piece need not be filled up and keeps the normal margin if that fits.
            if (DimCapTab + DstMgStart + horizontal + DstMgEnd <= DimSplitLng)
                piece.DstMgEnd = DstMgEnd;
        }
        piece.LstTabRub = LstTabRub;
        // The station at the split belongs to both pieces, so the line has no gap.
        first = i;
        ++number;
        x += DimCapTab + DstMgStart + horizontal + piece.DstMgEnd + DistProfO;
        chainage += IsKmCalc3D ? along : horizontal;
        d2 += horizontal;
        d3 += along;
        // The segment that did not fit is the first one of the next piece.
        horizontal = here.Dnext;
        along = segment;
    }
    // A single piece (two stations farther apart than the room) is the
    // profile itself, drawn whole.
    if (pieces->Count() < 2) {
        pieces->Clear();
        return false;
    }
    return true;
}

// Splits without the rest of MakeAllOperation. Existing reference levels are kept, and they are
// set only when there are none.
bool TDrawProf::SplitToLng() {
    TLstDateProf& stations = *FLstDateProf;
    if (stations.Count() < 2)
        return false;
    stations.VerFinalLst();
    if (!stations.HasZref())
        SetAllZrefToZrefmin();
    SetPlanScale();
    SetMinMax();
    if (!IsProfLong)
        return false;
    IncBanda();
    stations.SetIsMultipleZref();
    return DoSplitLng();
}

void TDrawProf::MakePieceProf(TDrawProf& Piece, int I0, int I1) const {
    // Every setting of the whole profile but the ones of cross sections and
    // the piece's own companions.
    const TDrawProfValues own = Piece;
    TPreviewView* const ownView = Piece.FDraw2D;
    static_cast<TDrawProfValues&>(Piece) = *this;
    Piece.LspContainer = own.LspContainer;
    Piece.Container2D = own.Container2D;
    Piece.FDraw2D = ownView;
    Piece.IsConectedPT = own.IsConectedPT;
    Piece.IsUsedPT = own.IsUsedPT;
    Piece.HndPL1 = own.HndPL1;
    Piece.HndPL2 = own.HndPL2;
    Piece.TipLinCnxProf = own.TipLinCnxProf;
    Piece.CulLinCnxProf = own.CulLinCnxProf;
    Piece.DimLngFix = own.DimLngFix;
    Piece.DimCutLng = own.DimCutLng;
    Piece.IsLngFix = own.IsLngFix;
    Piece.IsCutLng = own.IsCutLng;
    Piece.IsDrawLngFix = own.IsDrawLngFix;
    Piece.IsDrawCutLng = own.IsDrawCutLng;
    Piece.IsDrawKmCapTab = own.IsDrawKmCapTab;
    Piece.IsDstPrtStNeg = own.IsDstPrtStNeg;
    Piece.IsOrgDstCumAx = own.IsOrgDstCumAx;
    Piece.IsDstCumStNeg = own.IsDstCumStNeg;

    Piece.IsSplited = true;
    Piece.TxtStartMark.clear();
    Piece.TxtEndMark.clear();
    Piece.ChgFontStartMark = false;
    Piece.ChgFontEndMark = false;
    // With this and IsSplitLng off, IncBanda and DoSplitLng return at once for a piece, so it is
    // neither fitted nor split again.
    Piece.IsIncadrBanda = false;
    Piece.IsSplitLng = false;
    Piece.IsDrawDimBanda = false;
    Piece.IsDrawBandaSus = IsDrawDimBanda;
    Piece.IsDrawSplitLng = IsDrawSplitLng;
    Piece.IsDrawDistProf = IsDrawSplitLng;
    Piece.ChangeUM = false;
    Piece.TipAlign = TipAlign;

    TLstDateProf& target = *Piece.FLstDateProf;
    // An invalid range leaves the piece's stations as they were.
    if (0 <= I0 && I0 < I1 && I1 < FLstDateProf->Count()) {
        target.Clear();
        target.SetIsDistSectObj(FLstDateProf->IsDistSectObj());
        target.Reserve(I1 - I0 + 1);
        for (int i = I0; i <= I1; ++i) {
            DateProfRec st = FLstDateProf->GetItemDate(i);
            st.IsPntCnx = false;
            // When only sections and objects count, other stations keep their place in the line
            // but get no vertical line and no station text.
            st.DrawLin = !target.IsDistSectObj() || st.IsObj || !st.NrSect().isEmpty();
            target.AddDate(std::move(st));
        }
    }
    // The copied stations bring their reference levels with them, and the flag keeps SplitToLng
    // from replacing these.
    target.SetHasZref(true);
}

// Reaches the fixed length by changing only the margins. If less than 10 mm would be left for
// them, the section is cut instead.
void TDrawProf::MakeLngFixProfTrans(bool IsAccepted, double LngFixUG) {
    const TLstDateProf& stations = *FLstDateProf;
    if (!IsAccepted || IsProfLong || stations.Count() < 2 ||
        !(LngFixUG > DimCapTab + DstMgStart + DstMgEnd))
        return;
    if (FLngDate > LngFixUG - DimCapTab - F10_0mmUG) {
        MakeCutLngProfTrans(true, LngFixUG);
        return;
    }
    bool centredOnAxis = false;
    if (IsConectedPT) {
        int axis = -1;
        double toAxis = 0;
        stations.GetPntCnx(axis, toAxis);
        if (axis >= 0) {
            const double a = toAxis + DstDateStart;
            const double h = (LngFixUG - DimCapTab) / 2;
            // Both margins must keep at least 5 mm. With a usable width of 200, a length of 120
            // and the axis at 50, they become 50 and 30, which puts the axis at 100. An axis too
            // far off centre falls back to equal margins.
            if (h - a >= F5_0mmUG && h - F5_0mmUG >= FLngDate - a) {
                DstMgStart = h - a;
                DstMgEnd = h - FLngDate + a;
                centredOnAxis = true;
            }
        }
    }
    if (!centredOnAxis) {
        DstMgStart = (LngFixUG - DimCapTab - FLngDate) / 2;
        DstMgEnd = DstMgStart;
    }
    SetMinMax();
}

// Keeps a window of the section, around the axis or the middle, and cuts off what lies outside.
// New end points are interpolated on the ground line.
void TDrawProf::MakeCutLngProfTrans(bool IsAccepted, double LngCutUG) {
    TLstDateProf& stations = *FLstDateProf;
    if (!IsAccepted || IsProfLong || stations.Count() < 2 || DstDateStart > DistanceTolerance ||
        !(LngCutUG > DimCapTab + DstMgStart + DstMgEnd))
        return;
    double room = LngCutUG - DimCapTab;
    if (FLngDate <= room - F10_0mmUG) {
        room -= FLngDate;
        // A section that fits keeps its stations, and its margins shrink only when needed. With
        // 160 available, a length of 140 and margins of 15 each, both become 10.
        if (DstMgStart + DstMgEnd > room) {
            DstMgStart = room / 2;
            DstMgEnd = room / 2;
        }
        SetMinMax();
        return;
    }
    double centre = FLngDate / 2;
    if (IsConectedPT) {
        int axis = -1;
        double toAxis = 0;
        stations.GetPntCnx(axis, toAxis);
        // An axis at either end would leave half the window empty, so the middle is used then.
        if (axis > 0 && axis < stations.Count() - 1)
            centre = toAxis;
    }
    const double half = (LngCutUG - DimCapTab - DstMgStart - DstMgEnd) / 2;

    const double left = half - centre;
    // Spare room widens the margin, and an overrun of up to 5 mm is taken out of it, which avoids
    // cutting off a sliver.
    if (left >= -F5_0mmUG) {
        DstMgStart += left;
    } else {
        const double excess = -left;
        double sum = 0;
        for (int j = 0; j < stations.Count(); ++j) {
            // A copy, because the station is still read after stations have been deleted.
            const DateProfRec st = stations.GetItemDate(j);
            sum += st.Dnext;
            if (sum > excess) {
                stations.SetFirstPntIsCut(true);
                for (int k = 0; k < j; ++k)
                    stations.DeleteItem(0);
                const double rest = sum - excess;
                // The cut falls inside the segment, so the first station moves along it. With
                // lengths 10, 10 and an excess of 13, station 1 becomes the first, rest is 7, and
                // its level is taken 3/10 of the way to the next. A cut exactly on a station
                // leaves it unchanged.
                if (rest > 0 && rest < st.Dnext) {
                    const double nextZ = stations.GetItemDate(1).Z;
                    const double z = st.Z + (nextZ - st.Z) * (st.Dnext - rest) / st.Dnext;
                    stations.SetDateProfTran(0, z, rest, QString(), QString(), false);
                }
                break;
            }
        }
    }

    // FLngDate still holds the length before the left cut, and centre is counted from the same old
    // start, so the two agree. Calling SetMinMax in between would spoil this.
    const double right = half - (FLngDate - centre);
    if (right > -F5_0mmUG) {
        DstMgEnd += right;
    } else {
        const double excess = -right;
        double sum = 0;
        // Starts at the last but one station, since each Dnext belongs to the segment after its
        // station.
        for (int j = stations.Count() - 2; j >= 0; --j) {
            const DateProfRec st = stations.GetItemDate(j);
            sum += st.Dnext;
            if (sum > excess) {
                stations.SetLastPntIsCut(true);
                // Station j + 1 is kept, because it is needed for the interpolation and then
                // becomes the new end.
                while (stations.Count() > j + 2)
                    stations.DeleteItem(stations.Count() - 1);
                const double rest = sum - excess;
                if (rest > 0 && rest < st.Dnext) {
                    const double nextZ = stations.GetItemDate(j + 1).Z;
                    const double z = st.Z + (nextZ - st.Z) * rest / st.Dnext;
                    stations.SetDateProfTran(j + 1, z, 0, QString(), QString(), false);
                    // The new end has no following segment, so the shortened length must be stored
                    // in the station before it.
                    stations.SetDnext(j, rest);
                }
                break;
            }
        }
    }
    SetMinMax();
}
