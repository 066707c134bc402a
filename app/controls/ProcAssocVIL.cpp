/*
 * Moves a set of image lists between a light and a dark picture collection and sizes them for a
 * pixel density. Associate stores what to manage, and ChangeAll compares the active style and the
 * wanted density with the remembered ones, touching the lists only where they differ. Lists and
 * collections are held as plain pointers, so they must outlive the association.
 */
#include "ProcAssocVIL.h"

#include "DataModuleSRN.h"
#include "FctStyle.h"
#include "MulDiv.h"
#include "ProgramForm.h"

#include <cmath>

namespace {

constexpr int DefaultPPI = ProgramForm::DesignPixelsPerInch;

bool IsOneAndHalf(int ToPPI, int FromPPI) {
    const double Ratio = static_cast<double>(ToPPI) / FromPPI;
    // The test on FromPPI discards the quotient of a zero density; 144 over 96 gives exactly 1.5
    // and passes.
    return FromPPI > 0 && std::abs(Ratio - 1.5) < 0.01;
}

} // namespace

QSize ImageListSizeForPPI(QSize SourceSize, QSize ListSize, int ToPPI, int FromPPI) {
    const int W = SourceSize.width();
    const int H = SourceSize.height();
    if (W == 13 && H == 13 && IsOneAndHalf(ToPPI, FromPPI))
        return {19, 19};
    if (W == 15 && H == 15 && IsOneAndHalf(ToPPI, FromPPI))
        return {23, 23};
    // A source with either side zero or less gives way to the list's own size: 16 × 16 for 144
    // over 96 becomes 24 × 24.
    const QSize From = SourceSize.isEmpty() ? ListSize : SourceSize;
    const int Width = MulDiv(From.width(), ToPPI, FromPPI);
    const int Height = MulDiv(From.height(), ToPPI, FromPPI);
    // MulDiv gives −1 for an overflow; a size that does not scale stays.
    if (Width <= 0 || Height <= 0)
        return ListSize;
    return {Width, Height};
}

TProcAssocVIL::TProcAssocVIL(const TImageCollection* AImageCollect_LT,
                             const TImageCollection* AImageCollect_DK,
                             const TLstVirtualImageList& ALstVIL) {
    Associate(AImageCollect_LT, AImageCollect_DK, ALstVIL);
}

void TProcAssocVIL::Associate(const TImageCollection* AImageCollect_LT,
                              const TImageCollection* AImageCollect_DK,
                              const TLstVirtualImageList& ALstVIL) {
    FImageCollect_LT = AImageCollect_LT;
    FImageCollect_DK = AImageCollect_DK;
    FLstVIL = ALstVIL;
    // Light style and default density are taken as the lists' starting state, so a first ChangeAll
    // under those conditions changes nothing.
    FLastDarkStyle = false;
    FLastPPI = DefaultPPI;
}

void TProcAssocVIL::ChangeAll(int ToPPI) {
    const bool Dark = IsDarkStyle();
    if (Dark != FLastDarkStyle) {
        for (TVirtualImageList* List : FLstVIL) {
            if (!List || !List->ImageCollection)
                continue;
            // A list on some third collection keeps its pictures in both styles, but is still
            // sized below.
            if (List->ImageCollection != FImageCollect_LT &&
                List->ImageCollection != FImageCollect_DK)
                continue;
            // The images are kept by name, so they survive the change.
            List->ImageCollection = Dark ? FImageCollect_DK : FImageCollect_LT;
        }
        FLastDarkStyle = Dark;
    }
    if (ToPPI != FLastPPI) {
        for (TVirtualImageList* List : FLstVIL) {
            if (!List)
                continue;
            int W = 0;
            int H = 0;
            GetSourceImageSize(List, W, H);
            const QSize Size =
                ImageListSizeForPPI({W, H}, {List->Width, List->Height}, ToPPI, DefaultPPI);
            SetImageListSize(List, Size.width(), Size.height());
        }
        FLastPPI = ToPPI;
    }
}

// The base starts empty and Associate runs in the body, because the shared lists can be reached
// only once the module is known to exist.
TAssocVIL::TAssocVIL(const TLstVirtualImageList& ALstVIL) {
    TDataModuleSRN* Module = DataModuleSRN();
    if (!Module)
        return;
    TLstVirtualImageList Lists = ALstVIL;
    Lists.push_back(&Module->VIL_AddDelMove_LT_Min);
    Lists.push_back(&Module->VIL_Common_LT_Min);
    Lists.push_back(&Module->VIL_Lay_LT_Enab);
    Associate(&Module->ImageCollect_LT, &Module->ImageCollect_DK, Lists);
}
