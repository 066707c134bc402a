/*
 * Places a list of profiles one after another on sheets divided into columns and rows. Start takes
 * the list and Arrange loops over it: PlaceCurrent tries the next free position and, when the
 * profile does not fit, gets a choice that Decide carries out. Each step answers whether to go on,
 * try the same index again or leave the loop. Placement by hand leaves the loop with the work
 * kept, and Place later resumes it; otherwise End empties the work list and tells the view whether
 * anything was placed.
 */
#include "ArrangeRun.h"

#include "FctStrNumbers.h"
#include "PosRect.h"

#include <algorithm>

TArrangeRun::TArrangeRun(TRectPos& RectPos, TArrangeView& View, TArrangeChoiceProvider& Choice)
    : FRectPos(RectPos), FView(View), FChoice(Choice) {}

TArrangeRun::~TArrangeRun() = default;

void TArrangeRun::Start(std::vector<std::unique_ptr<TArrangeProfile>> Work, bool UseProfLong,
                        const TArrangeUnits& Units) {
    // While a profile waits to be placed by hand, a new run is refused, since it would discard the
    // work list that Place still needs.
    if (IsWaitingForHand())
        return;
    FView.BeginArrangement();
    FPlaced.clear();
    FDrawProf.reset();
    FWork = std::move(Work);
    FUseProfLong = UseProfLong;
    FUnits = Units;
    FCurIdx = 0;
    FLastPageIndex = -1;
    FHasAranjProf = false;
    FOptApplyAll = false;
    FOptAranj = acContinue;
    FStopped = false;
    FLastPlacedPage = -1;
    FMovedOnIdx = -1;
    // A run that placed nothing leaves the placement on its last sheet and
    // column while the preview starts again at the first sheet.
    FRectPos.ClearPages();
    if (FWork.empty())
        return;
    Arrange(true);
}

// Leaves FWork alone, because PlaceCurrent also calls this in the middle of a run and leaves the
// rest to End.
void TArrangeRun::Clear() {
    if (IsWaitingForHand())
        return;
    FPlaced.clear();
    FHasAranjProf = false;
    FLastPageIndex = -1;
    FLastPlacedPage = -1;
    FMovedOnIdx = -1;
    FRectPos.ClearPages();
    FView.ClearArrangement();
}

void TArrangeRun::Arrange(bool freshCopy) {
    FState = TState::Running;
    // The size is read anew in each round because a split can lengthen the list.
    while (FCurIdx < int(FWork.size())) {
        // Work is done on a copy, so cuts and band fits never touch the entry in FWork. A retry
        // that must keep such a change sets freshCopy to false, which holds for one round only.
        if (freshCopy || !FDrawProf)
            FDrawProf = FWork[FCurIdx]->Copy();
        freshCopy = true;
        switch (PlaceCurrent(freshCopy)) {
        case TStep::Next:
            ++FCurIdx;
            break;
        case TStep::Retry:
            break;
        case TStep::Stop:
            return;
        }
    }
    End();
}

TArrangeRun::TStep TArrangeRun::PlaceCurrent(bool& freshCopy) {
    // Read again on each try, since a band fit may have changed the profile's size.
    FProfRect = FDrawProf->Rect();
    int pageIndex = 0, columnIndex = 0, rowIndex = 0;
    double maxWidth = 0, maxHeight = 0;
    bool fitsH = false, fitsV = false;
    const bool ok = FRectPos.TryToPositionateRect(FProfRect, pageIndex, columnIndex, rowIndex,
                                                  maxWidth, maxHeight, fitsH, fitsV);
    // A negative width means the spacing leaves no room at all, so the whole run is given up.
    // Clear comes before End, so that End reports an arrangement without profiles.
    if (maxWidth < 0) {
        FView.ShowSpacingError();
        FDrawProf.reset();
        Clear();
        FStopped = true;
        End();
        return TStep::Stop;
    }
    // The sheet must exist in the view before the profile is drawn or proposed on it.
    ReachPage(pageIndex);
    if (ok) {
        FRectPos.AddRect(FProfRect, false, true, pageIndex, columnIndex);
        DrawAt(FProfRect, pageIndex);
        return TStep::Next;
    }
    // A profile moved on once stays on its new column or sheet.
    if (FMovedOnIdx == FCurIdx)
        return Decide(acContinue, pageIndex, columnIndex, maxWidth, maxHeight, freshCopy);
    // Fitting the band is offered only for a long profile that is too high. The height outside the
    // band is taken off first: with maxHeight 200 and HeightOverUtil 30, both the text shown and
    // FitBand get 170.
    const bool UseBanda = !fitsV && FDrawProf->IsProfLong();
    if (UseBanda)
        maxHeight -= FDrawProf->HeightOverUtil();
    // Once a choice applies to all, later profiles that do not fit reuse FOptAranj without a
    // question.
    if (!FOptApplyAll) {
        FView.ShowProposed(*FDrawProf, FProfRect);
        QString SLngMax;
        if (UseBanda)
            SLngMax = LengthText(maxHeight);
        else if (fitsV && !fitsH)
            SLngMax = LengthText(maxWidth);
        // Shortening is offered only when the width is the problem, no band fit is offered and no
        // split of this copy has failed before.
        const bool UseCutSplit = !fitsH && !UseBanda && !FDrawProf->IsSplited();
        const TArrangeChoiceArgs Args =
            ChoiceArgs(pageIndex, columnIndex, rowIndex, UseBanda, UseCutSplit, SLngMax);
        // Cancelling ends the run but keeps the profiles placed so far, and End reports them to
        // the view.
        if (!FChoice.Choose(Args, FOptAranj, FOptApplyAll)) {
            FView.ClearProposed();
            FDrawProf.reset();
            FStopped = true;
            End();
            return TStep::Stop;
        }
        // For placement by hand the proposed drawing stays visible until Place clears it.
        if (FOptAranj != acByHand)
            FView.ClearProposed();
    }
    // Moving on to a new sheet from a sheet that holds no profile yet gives
    // no more room and would leave that sheet empty: the profile starts there.
    int Opt = FOptAranj;
    // Only the local Opt changes, so a move-on choice that applies to all still holds for the
    // following profiles.
    if (Opt == acMoveOn && NextType(columnIndex, rowIndex) == 2 && pageIndex > FLastPlacedPage)
        Opt = acContinue;
    return Decide(Opt, pageIndex, columnIndex, maxWidth, maxHeight, freshCopy);
}

// Carries out a choice for the current profile. Next means the index is done with, Retry that the
// same index is tried again, and Stop that Arrange must return at once.
TArrangeRun::TStep TArrangeRun::Decide(int Opt, int pageIndex, int columnIndex, double maxWidth,
                                       double maxHeight, bool& freshCopy) {
    const bool hasRows = FRectPos.NumberOfRows() > 0;
    switch (Opt) {
    case acContinue:
        // The profile is placed although it does not fit, so it may reach beyond its cell.
        FRectPos.AddRect(FProfRect, !hasRows, true, pageIndex, columnIndex);
        DrawAt(FProfRect, pageIndex);
        return TStep::Next;
    case acShorten:
        if (!FDrawProf->IsProfLong()) {
            FDrawProf->Cut(maxWidth);
            // The cut changed the size, so a position is sought again and may lie on another
            // sheet. The profile is then placed whatever that search answers, so a cut happens
            // once and cannot loop.
            FProfRect = FDrawProf->Rect();
            int rowIndex = 0;
            bool fitsH = false, fitsV = false;
            (void)FRectPos.TryToPositionateRect(FProfRect, pageIndex, columnIndex, rowIndex,
                                                maxWidth, maxHeight, fitsH, fitsV);
            ReachPage(pageIndex);
            FRectPos.AddRect(FProfRect, false, true, pageIndex, columnIndex);
            DrawAt(FProfRect, pageIndex);
            return TStep::Next;
        }
        if (FDrawProf->IsSplited()) {
            // The split failed before: the same profile is offered again,
            // without the shorten choice.
            FOptApplyAll = false;
            freshCopy = false;
            return TStep::Retry;
        }
        if (auto pieces = FDrawProf->Split(maxWidth); !pieces.empty()) {
            // The pieces take the place of the original, and FCurIdx stays, so the first piece
            // comes next. With index 2 and three pieces, they stand at 2 to 4 and the former entry
            // 3 moves to 5.
            FWork.erase(FWork.begin() + FCurIdx);
            FWork.insert(FWork.begin() + FCurIdx, std::make_move_iterator(pieces.begin()),
                         std::make_move_iterator(pieces.end()));
            FMovedOnIdx = -1;
            FDrawProf.reset();
            return TStep::Retry;
        }
        // The mark is set on the copy only, so the copy must be kept; a fresh one would lose the
        // mark and the same split would be tried without end.
        FDrawProf->SetSplited();
        freshCopy = false;
        return TStep::Retry;
    case acFitBand:
        FDrawProf->FitBand(maxHeight);
        // Keeps the fitted copy; a fresh one would be too high again.
        freshCopy = false;
        return TStep::Retry;
    case acByHand:
        // Arrange now returns without End, so FWork, FCurIdx and FDrawProf stay ready for Place.
        // The state is set before the view is told, because Place does nothing in any other state.
        FState = TState::WaitingForHand;
        FView.BeginHandPlacement(FProfRect);
        return TStep::Stop;
    case acMoveOn:
        if (hasRows)
            FRectPos.jumpToNewCell();
        else
            FRectPos.jumpToNewColumn();
        // Marks this index so that the next try places the profile even if it still does not fit;
        // otherwise a profile too large for every cell would move on forever.
        FMovedOnIdx = FCurIdx;
        FDrawProf.reset();
        return TStep::Retry;
    default:
        // Any other choice skips the profile without placing it.
        FDrawProf.reset();
        return TStep::Next;
    }
}

TArrangeChoiceArgs TArrangeRun::ChoiceArgs(int pageIndex, int columnIndex, int rowIndex,
                                           bool UseBanda, bool UseCutSplit,
                                           const QString& SLngMax) const {
    const int columns = FRectPos.NumberOfColumns();
    const int rows = FRectPos.NumberOfRows();
    TArrangeChoiceArgs Args;
    Args.UseAtProfLong = FUseProfLong;
    Args.UseBanda = UseBanda;
    Args.UseCutSplit = UseCutSplit;
    Args.HasRows = rows > 0;
    Args.HasCols = columns > 1;
    Args.NrProf = FDrawProf->NrProfil();
    Args.SNrPag = FView.PageNumber(pageIndex);
    Args.NrCol = columnIndex + 1;
    Args.NrRow = rowIndex + 1;
    Args.NextType = NextType(columnIndex, rowIndex);
    Args.SLngMax = SLngMax;
    return Args;
}

// Tells where moving on leads: 0 to the next row, 1 to the next column, 2 to a new sheet. With 3
// columns and 2 rows, the first cell gives 0, the second row of the first column 1, and the last
// row of the last column 2.
int TArrangeRun::NextType(int columnIndex, int rowIndex) const {
    const int columns = FRectPos.NumberOfColumns();
    const int rows = FRectPos.NumberOfRows();
    const int nextColumnOrSheet = columns > 1 && columnIndex < columns - 1 ? 1 : 2;
    return rows > 0 && rowIndex < rows - 1 ? 0 : nextColumnOrSheet;
}

void TArrangeRun::Place(double x, double y) {
    if (!IsWaitingForHand())
        return;
    TRectReal rect = FProfRect;
    // The target is the lower left corner, so the offsets are its distance from the present one:
    // Left 10 and x 25 give 15.
    RectMove(rect, x - rect.Left, y - rect.Bottom);
    FProfRect = rect;
    FRectPos.AddRect(FProfRect, true, false, 0, 0);
    // Passing FLastPlacedPage leaves that value unchanged, so a placement by hand does not mark a
    // sheet as filled for the move-on test.
    DrawAt(FProfRect, FLastPlacedPage);
    FView.ClearProposed();
    FView.EndHandPlacement();
    // The profile placed by hand is done with, so the loop resumes at the one after it.
    ++FCurIdx;
    Arrange(true);
}

void TArrangeRun::ReachPage(int pageIndex) {
    // Adds the missing sheets one by one: from -1, a pageIndex of 1 adds two. Sheets already
    // reached are not added again.
    while (FLastPageIndex < pageIndex) {
        ++FLastPageIndex;
        FView.AddPage();
    }
}

void TArrangeRun::DrawAt(const TRectReal& Rect, int pageIndex) {
    FHasAranjProf = true;
    FLastPlacedPage = std::max(FLastPlacedPage, pageIndex);
    // Must come before the move below, which hands the copy to FPlaced and leaves FDrawProf empty.
    FView.DrawPlaced(*FDrawProf, Rect);
    FPlaced.push_back({std::move(FDrawProf), Rect});
}

// Drops the remaining work but keeps FPlaced, so the placed profiles outlive the run.
void TArrangeRun::End() {
    FState = TState::Idle;
    FWork.clear();
    FDrawProf.reset();
    FView.EndArrangement(FHasAranjProf);
}

QString TArrangeRun::LengthText(double value) const {
    // The value is divided by mmpl before it is written: 150 with mmpl 2 shows as 75, followed
    // directly by the unit text.
    return FloatToTextFixed(value / FUnits.mmpl, 0, FUnits.NrZecDist).trimmed() + FUnits.Unit;
}
