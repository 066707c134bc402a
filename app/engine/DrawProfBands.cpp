/*
 * Keeps the rows of the table under a profile and converts their heights from sheet units to
 * drawing units. The conversion runs once and is then blocked by a flag, so rows should be
 * complete before it.
 */
#include "DrawProfBands.h"

#include <algorithm>
#include <stdexcept>

void TLstTabRub::Clear() {
    FItems.clear();
    FIsChangedToUM = false;
}

void TLstTabRub::AddLstRub(double AHrub, double AHCtxt, double AWCtxt, double AHDtxt, double AWDtxt,
                           int ARidx, const QString& ARlmb1, const QString& ARlmb2,
                           TLinMode ATlin) {
    TabRubRec rub;
    rub.Hrub = AHrub;
    rub.HCtxt = AHCtxt;
    rub.WCtxt = AWCtxt;
    rub.HDtxt = AHDtxt;
    rub.WDtxt = AWDtxt;
    rub.Ridx = ARidx;
    rub.Rlmb1 = ARlmb1;
    rub.Rlmb2 = ARlmb2;
    // Negative indexes skip the lookup of fixed line kinds and keep the caller's kind.
    rub.Tlin = ARidx < 0 ? ATlin : TLinMode(GetRubFixedLineKind(ARidx, ATlin));
    FItems.push_back(rub);
}

void TLstTabRub::AddLstRub(const TabRubRec& ARub) {
    // Does not carry over the drawing-unit heights; the new row starts with 0.
    AddLstRub(ARub.Hrub, ARub.HCtxt, ARub.WCtxt, ARub.HDtxt, ARub.WDtxt, ARub.Ridx, ARub.Rlmb1,
              ARub.Rlmb2, ARub.Tlin);
}

TabRubRec TLstTabRub::GetItemRubTab(int Index) const {
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("band index outside the table");
    return FItems[std::size_t(Index)];
}

void TLstTabRub::SetItemRubTab(int Index, const TabRubRec& Value) {
    if (Index >= 0 && Index < Count())
        FItems[std::size_t(Index)] = Value;
}

void TLstTabRub::SetDimUMtoUG(double Ammpl) {
    // With Hrub 12 and Ammpl 0.5, HrubUG becomes 6; a later call with 2 leaves it at 6 until the
    // flag is reset. Width factors are ratios and are not converted.
    if (FItems.empty() || FIsChangedToUM)
        return;
    for (TabRubRec& rub : FItems) {
        rub.HrubUG = rub.Hrub * Ammpl;
        rub.HCtxtUG = rub.HCtxt * Ammpl;
        rub.HDtxtUG = rub.HDtxt * Ammpl;
    }
    FIsChangedToUM = true;
}

bool TLstTabRub::TabHasRubObj() const {
    return std::any_of(FItems.begin(), FItems.end(), [](const TabRubRec& rub) {
        return rub.Ridx == RubObjDistIndex || rub.Ridx == RubObjCumIndex;
    });
}

bool TLstTabRub::TabHasRubDecliv() const {
    return std::any_of(FItems.begin(), FItems.end(),
                       [](const TabRubRec& rub) { return rub.Ridx == RubDeclivIndex; });
}
