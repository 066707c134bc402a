/*
 * Lets the sheet arrangement handle a profile as a movable box: it reports the size, sets the
 * insertion point, and splits, cuts or fits the profile to a given size. Each object owns its
 * TDrawProf, so changes never reach the list item it was copied from. Cut and FitBand compute the
 * profile again, so a rectangle taken earlier is out of date. Split works through the module-wide
 * list of pieces and empties it.
 */
#include "DrawProfArrange.h"

#include "DrawProfList.h"
#include "DrawProfModel.h"
#include "DrawProfModule.h"

TDrawProfArrange::TDrawProfArrange(std::unique_ptr<TDrawProf> Prof, TPreviewView* View,
                                   bool Centred)
    : FProf(std::move(Prof)), FView(View), FCentred(Centred) {}

// Defined here because the header only declares TDrawProf, and deleting it needs the full type.
TDrawProfArrange::~TDrawProfArrange() = default;

std::unique_ptr<TDrawProfArrange> TDrawProfArrange::CopyOf(const TDrawProf& Item,
                                                           TPreviewView* View, bool Centred) {
    auto copy = std::make_unique<TDrawProf>();
    copy->SetValueFromDrawProf(Item);
    // The item may belong to a list that writes LISP; the copy draws into
    // the preview.
    copy->IsLspContainer = false;
    copy->SetDraw2D(View);
    copy->MakeAllOperation();
    return std::make_unique<TDrawProfArrange>(std::move(copy), View, Centred);
}

std::unique_ptr<TArrangeProfile> TDrawProfArrange::Copy() const {
    return CopyOf(*FProf, FView, FCentred);
}

TRectReal TDrawProfArrange::Rect() const {
    // Size only, placed at the origin: Xmin 5 and Xmax 105 give a width of 100.
    TRectReal r = RectReal(0, 0, FProf->Xmax - FProf->Xmin, FProf->Ymax - FProf->Ymin);
    r.AlignmentPointDistance = FProf->DistToMove();
    // With DistToMove 40 and DimCapTab 30, a centred profile reports 25 instead of 40.
    if (FCentred)
        r.AlignmentPointDistance -= FProf->DimCapTab / 2;
    return r;
}

void TDrawProfArrange::MoveTo(const TRectReal& Rect) {
    // Uses the full DistToMove even when centred: a Left of 100 and a distance of 40 give PinsX
    // 140.
    FProf->PinsX = Rect.Left + FProf->DistToMove();
    FProf->PinsY = Rect.Bottom;
}

bool TDrawProfArrange::IsProfLong() const {
    return FProf->IsProfLong;
}

bool TDrawProfArrange::IsSplited() const {
    return FProf->IsSplited;
}

void TDrawProfArrange::SetSplited() {
    FProf->IsSplited = true;
}

QString TDrawProfArrange::NrProfil() const {
    return FProf->NrProfil;
}

double TDrawProfArrange::HeightOverUtil() const {
    return (FProf->Ymax - FProf->Ymin) - FProf->GetUtilHeight();
}

std::vector<std::unique_ptr<TArrangeProfile>> TDrawProfArrange::Split(double length) {
    std::vector<std::unique_ptr<TArrangeProfile>> pieces;
    // True when this call created the list; only then is it released below, so a list in use
    // elsewhere survives, though emptied.
    const bool ownsList = AcquireLstDrawProfSplit();
    TLstDrawProf& split = *LstDrawProfSplit();
    split.Clear();
    FProf->IsSplitLng = true;
    FProf->DimSplitLng = length;
    if (FProf->SplitToLng()) {
        for (int i = 0; i < split.Count(); ++i) {
            auto piece = std::make_unique<TDrawProf>();
            // Copied, because the list is cleared before returning.
            piece->SetValueFromDrawProf(*split.GetItem(i));
            piece->IsDrawDimBanda = false;
            piece->IsDrawBandaSus = false;
            piece->IsDrawSplitLng = false;
            piece->IsLspContainer = false;
            piece->SetDraw2D(FView);
            pieces.push_back(std::make_unique<TDrawProfArrange>(std::move(piece), FView, FCentred));
        }
    }
    split.Clear();
    if (ownsList)
        ReleaseLstDrawProfSplit();
    return pieces;
}

void TDrawProfArrange::Cut(double length) {
    // Switched off so that only the cut length applies.
    FProf->IsLngFix = false;
    FProf->IsCutLng = true;
    FProf->DimCutLng = length;
    FProf->MakeAllOperation();
}

void TDrawProfArrange::FitBand(double height) {
    FProf->IsIncadrBanda = true;
    FProf->DimBanda = height;
    FProf->MakeAllOperation();
}
