/*
 * Holds the values of one profile and derives from them its labels, sizes and zoom box.
 * SetPlanScale turns paper millimetres into drawing units, and SetZoomMinMax relies on those
 * sizes, so it has to run later. Stations live in an owned list that supplies the heights for the
 * reference height and the useful height. For a split profile, ZoomAll takes the box from the list
 * of pieces instead of computing its own.
 */
#include "DrawProfModel.h"

#include "DrawProfList.h"
#include "DrawProfModule.h"
#include "DrawProfRoutines.h"
#include "FctStrNumbers.h"
#include "OptPosTxt.h"
#include "PreviewView.h"
#include "UnitSystems.h"

#include <geometry/RealMath.h>

#include <algorithm>
#include <cmath>

TDrawProf::TDrawProf()
    : FLstDateProf(std::make_unique<TLstDateProf>()), FLstTxtRub(std::make_unique<TLstTxtRub>()) {}

TDrawProf::~TDrawProf() = default;

void TDrawProf::SetDraw2D(TPreviewView* Value) {
    FDraw2D = Value;
    // The display list belongs to the view, so both pointers change together and both are null
    // without a view.
    Container2D = Value ? &Value->Container2D() : nullptr;
}

void TDrawProf::SetValueFromDrawProf(const TDrawProf& ADrawProf) {
    static_cast<TDrawProfValues&>(*this) = ADrawProf;
    // The stations are loaded into this profile's own list, so the two profiles do not share one.
    FLstDateProf->LoadFromLstDate(*ADrawProf.FLstDateProf);
}

QString TDrawProf::GetKmMFormatated(double Dist) const {
    return FormatKmM(Dist, FactKMtoM, NrZecM, NrCharM, DenKm, DenM);
}

QString TDrawProf::GetStrZref(double Zref) const {
    // Shows at least one decimal more than the reference height is rounded to: NrZecCotaRef 2 and
    // NrZecCote 2 give 3 decimals.
    return FloatToTextFixed(Zref, 1, MaxInteger(NrZecCotaRef + 1, NrZecCote));
}

QString TDrawProf::GetStrItem() const {
    QString item = NrProfil + u' ';
    if (IsProfLong || IsConectedPT)
        item += GetKmMFormatated(KMM);
    return item;
}

QString TDrawProf::GetStrItemWithZref() {
    // Not const for this reason: a profile without reference heights gets them here on first use.
    // The asterisk further down marks a list whose StrZref is not empty.
    if (!FLstDateProf->HasZref()) {
        SetAllZrefToZrefmin();
        FLstDateProf->SetHasZref(true);
    }
    QString item = NrProfil + u' ';
    if (IsProfLong || IsConectedPT)
        item += GetKmMFormatated(KMM) + u' ';
    if (FLstDateProf->Count() > 0) {
        item += QStringLiteral("Zref = ") + GetStrZref(FLstDateProf->GetFirstZref());
        if (!FLstDateProf->StrZref().isEmpty())
            item += u'*';
    }
    return item;
}

double TDrawProf::GetLngTab() const {
    return DimCapTab + DstMgStart + FLngDate + DstMgEnd;
}

// Each pair of neighbouring stations is measured from the reference height of the first, so a step
// in that height is covered at both ends. A height of 5 with ScLung 1000 and ScCote 100 is drawn
// 50 high. Fewer than two stations leave just FHtotrub.
double TDrawProf::GetUtilHeight() const {
    double highest = 0;
    for (int i = 0; i + 1 < FLstDateProf->Count(); ++i) {
        const DateProfRec& here = FLstDateProf->GetItemDate(i);
        const DateProfRec& next = FLstDateProf->GetItemDate(i + 1);
        const double drawn = MaxReal(here.Z - here.Zref, next.Z - here.Zref) * ScLung / ScCote;
        highest = MaxReal(drawn, highest);
    }
    return FHtotrub + highest;
}

void TDrawProf::SetAllZrefToZrefmin() {
    FLstDateProf->SetAllZref(FloorToDec(FLstDateProf->GetZmin(), NrZecCotaRef));
}

void TDrawProf::SetPlanScale() {
    // The job's line-type scale divides; one that is no positive number
    // (a damaged exchange file) counts as 1.
    const double genLTscale = GenLTscale > 0 && std::isfinite(GenLTscale) ? GenLTscale : 1;
    double paperMm = 0;
    double ltScale = 0;
    // With ScLung 500 a paper millimetre is 0.5 drawing units, so F2_5mmUG becomes 1.25. In
    // imperial units Fmmpl is ScLung / 12 and the millimetre sizes go through MmToInch.
    if (SysUnits != UnitSystemImperial) {
        Fmmpl = ScLung / 1000;
        paperMm = Fmmpl;
        ltScale = ScLung / 1000 / genLTscale;
    } else {
        Fmmpl = ScLung / 12;
        paperMm = MmToInch(Fmmpl);
        ltScale = ScLung / 100 / genLTscale;
    }
    // A scale so small that the quotient overflows draws with the scale 1.
    if (!std::isfinite(ltScale))
        ltScale = 1;
    F0_5mmUG = 0.5 * paperMm;
    F0_75mmUG = 0.75 * paperMm;
    F1_0mmUG = 1 * paperMm;
    F1_5mmUG = 1.5 * paperMm;
    F1_8mmUG = 1.8 * paperMm;
    F2_0mmUG = 2 * paperMm;
    F2_5mmUG = 2.5 * paperMm;
    F3_0mmUG = 3 * paperMm;
    F3_6mmUG = 3.6 * paperMm;
    F5_0mmUG = 5 * paperMm;
    F8_0mmUG = 8 * paperMm;
    F10_0mmUG = 10 * paperMm;
    F15_0mmUG = 15 * paperMm;
    F18_0mmUG = 18 * paperMm;
    F20_0mmUG = 20 * paperMm;
    F25_0mmUG = 25 * paperMm;
    // Runs once per change of units, because the loop below multiplies the sizes in place. With
    // Fmmpl 0.5 a DistProfV of 20 becomes 10; a second pass would make it 5, which clearing
    // ChangeUM prevents.
    if (ChangeUM) {
        FLTscale = ltScale;
        DstMgStart = 15 * paperMm;
        DstMgEnd = 15 * paperMm;
        FHtxtNmProf = 2 * paperMm;
        FHtxtNrProf = 2.5 * paperMm;
        FHtxtZref = 2 * paperMm;
        FHtxtCods = 1.5 * paperMm;
        FHtxtCorpObj = 1.8 * paperMm;
        FDimLinSmall = 0.5 * paperMm;
        for (double* size : {&DimBanda, &DimSplitLng, &DimLngFix, &DimCutLng, &DistProfV,
                             &DistProfO, &DimCapTab, &HtxtMark, &DistMinLin})
            *size *= Fmmpl;
        ChangeUM = false;
    }
    if (LstTabRub)
        LstTabRub->SetDimUMtoUG(Fmmpl);
}

void TDrawProf::SetZoomMinMax() {
    FXZoomMin = Xmin;
    FYZoomMin = Ymin;
    FXZoomMax = Xmax;
    FYZoomMax = Ymax;
    if (ViewMode != vmFull)
        return;
    // A dimension line stands 25 mm off the drawing, its text 1 mm beyond.
    const double dimensionRoom = F25_0mmUG + F1_0mmUG;
    if (IsDrawDimBanda || IsDrawDimProf)
        FXZoomMin -= dimensionRoom;
    // Adds a second strip when both dimensions are drawn: with a paper millimetre of 1 unit, one
    // takes 26 units on the left and both take 52.
    if (IsDrawDimBanda && IsDrawDimProf)
        FXZoomMin -= dimensionRoom;
    if (IsDrawSplitLng || IsDrawDistProf || IsDrawLngFix || IsDrawCutLng || IsDrawDimProf)
        FYZoomMin -= dimensionRoom;
    // A band higher than the drawing sticks out at the top: DimBanda 297 over a drawing 200 high
    // adds 97.
    const double bandAbove = DimBanda - (Ymax - Ymin);
    if ((IsDrawDimBanda || IsDrawBandaSus) && bandAbove > 0)
        FYZoomMax += bandAbove;
}

void TDrawProf::ZoomAll() {
    if (!FDraw2D)
        return;
    TLstDrawProf* pieces = LstDrawProfSplit();
    // The pieces' box is copied back, so this profile's own zoom values match what the view shows.
    if (pieces && pieces->Count() > 0 && IsSplitLng) {
        pieces->ZoomAll();
        FXZoomMin = pieces->XZoomMin;
        FYZoomMin = pieces->YZoomMin;
        FXZoomMax = pieces->XZoomMax;
        FYZoomMax = pieces->YZoomMax;
        return;
    }
    SetZoomMinMax();
    FDraw2D->DoZoomAll(FXZoomMin, FYZoomMin, FXZoomMax, FYZoomMax);
}
