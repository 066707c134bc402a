// Table and column sorts.
#include "GridSortKeys.h"
#include "GridUndoRecorder.h"
#include "XStringGridCore.h"

#include <algorithm>
#include <numeric>
#include <utility>

// Order must name each data row once, counted from 0 after the fixed rows; element k is the row
// that goes to place k. The saved cells lie row by row: with two fixed columns, column 1 of data
// row 3 is at 3 * 2 + 1 = 7.
void TXStringGridCore::PermuteDataRows(const std::vector<int>& Order) {
    // The rows change places by their handles, no text is touched; the cells
    // of the fixed columns are then put back where they were.
    const std::size_t Rows = Order.size();
    const auto Fixed = static_cast<std::size_t>(FFixedCols);
    std::vector<QString> Texts(Rows * Fixed);
    std::vector<TCellObject> Objects(Rows * Fixed);
    for (std::size_t k = 0; k < Rows; ++k)
        for (std::size_t Col = 0; Col < Fixed; ++Col) {
            const int Row = FFixedRows + static_cast<int>(k);
            // The text is moved out, so the cell has no usable text until the last loop puts it
            // back by place.
            Texts[k * Fixed + Col] = std::move(FCells.Text(static_cast<int>(Col), Row));
            Objects[k * Fixed + Col] = FCells.Object(static_cast<int>(Col), Row);
        }
    FCells.PermuteRows(FFixedRows, Order);
    for (std::size_t k = 0; k < Rows; ++k)
        for (std::size_t Col = 0; Col < Fixed; ++Col) {
            const int Row = FFixedRows + static_cast<int>(k);
            FCells.Text(static_cast<int>(Col), Row) = std::move(Texts[k * Fixed + Col]);
            FCells.Object(static_cast<int>(Col), Row) = Objects[k * Fixed + Col];
        }
    ColumnsIsInverted = false;
}

// Finds the place the focused row was sent to. With one fixed row, FRow 4 is data row 3; for Order
// {3, 0, 2, 1} it is at place 0, so row 1 gets the focus. A row missing from Order falls back to
// the first data row; the column stays.
void TXStringGridCore::PlaceCursorAfterSort(const std::vector<int>& Order, bool SelectUpperCell) {
    int NewRow = FFixedRows;
    if (!SelectUpperCell) {
        const auto Place = std::find(Order.begin(), Order.end(), FRow - FFixedRows);
        if (Place != Order.end())
            NewRow = FFixedRows + static_cast<int>(Place - Order.begin());
    }
    FocusCell(FCol, NewRow);
}

void TXStringGridCore::SortTable(int ACol, int AColDependent, TColSortType ColSortType,
                                 TColSortType ColSortTypeDependent, bool Ascending,
                                 bool SelectUpperCell) {
    if (RowCount() - FFixedRows < 2 || ACol < 0 || ACol >= ColCount() || ColIsEmpty(ACol))
        return;
    const bool UseDependent = AColDependent >= 0 && AColDependent < ColCount() - 1 &&
                              AColDependent != ACol && !ColIsEmpty(AColDependent);
    std::vector<int> Order = SortedRowOrder(*this, ACol, UseDependent ? AColDependent : -1,
                                            ColSortType, ColSortTypeDependent, Ascending);
    // Leaves before anything is recorded or marked as modified when the kind builds no keys.
    if (Order.empty())
        return;
    const bool Record = RecorderActive();
    // The old contents must be saved before the rows move and the new ones after, or the undo step
    // would hold the same state twice.
    if (Record)
        FSGUndoRedo->SelectionChangedSaveOld(GetWhiteRect());
    PermuteDataRows(Order);
    if (Record)
        FSGUndoRedo->SelectionChangedSaveNew();
    PlaceCursorAfterSort(Order, SelectUpperCell);
    DoEndUpdate();
    Modified = true;
}

// Sorts by the objects of a column. Objects 7, none, 3 ascending give Listed {0, 2}, sorted to {2,
// 0}, and with Unlisted {1} the order {2, 0, 1}.
void TXStringGridCore::SortTableByObjectInt(int ACol, bool Ascending, bool SelectUpperCell) {
    if (RowCount() - FFixedRows < 2 || ACol < 0 || ACol >= ColCount())
        return;
    std::vector<int> Listed;
    std::vector<int> Unlisted;
    for (int Row = FFixedRows; Row < RowCount(); ++Row)
        (FCells.Object(ACol, Row) != NoCellObject ? Listed : Unlisted).push_back(Row - FFixedRows);
    if (Listed.empty())
        return;
    std::stable_sort(Listed.begin(), Listed.end(), [&](int a, int b) {
        const TCellObject A = FCells.Object(ACol, FFixedRows + a);
        const TCellObject B = FCells.Object(ACol, FFixedRows + b);
        // Descending swaps the operands instead of negating the result, so equal objects still
        // compare as equal and keep their order.
        return Ascending ? A < B : B < A;
    });
    // Rows without an object follow the sorted ones in their old order.
    Listed.insert(Listed.end(), Unlisted.begin(), Unlisted.end());
    PermuteDataRows(Listed);
    PlaceCursorAfterSort(Listed, SelectUpperCell);
    DoEndUpdate();
    Modified = true;
}

void TXStringGridCore::SortColumn(int ACol, const TCompareProc& Compare, const TSwapProc& Swap) {
    QuickSortRows(ACol, FFixedRows, RowCount() - 1, Compare, Swap);
}

// L and R are grid rows, both included, and are clamped to the grid. Comparisons all finish before
// the first exchange, so Compare sees the rows unmoved.
void TXStringGridCore::QuickSortRows(int ACol, int L, int R, const TCompareProc& Compare,
                                     const TSwapProc& Swap) {
    L = std::max(L, 0);
    R = std::min(R, RowCount() - 1);
    if (ACol < 0 || ACol >= ColCount() || L >= R)
        return;
    // Either branch yields a temporary, which the reference keeps alive to the end of the method.
    const TCompareProc& Order = Compare ? Compare : TCompareProc(CompareColumnCells);
    const TSwapProc& Exchange = Swap ? Swap : TSwapProc(SwapColumnCells);
    // A stable order of the rows as they stand, then applied by exchanges:
    // Target[k] is the row that goes to L + k, At[r] where row r now lies.
    std::vector<int> Target(static_cast<std::size_t>(R - L + 1));
    std::iota(Target.begin(), Target.end(), L);
    std::stable_sort(Target.begin(), Target.end(),
                     [&](int a, int b) { return Order(*this, ACol, a, b) < 0; });
    // Holds is the inverse of At: Holds[k] is the original row now lying at L + k. Both start as
    // the identity and must change together after each exchange.
    std::vector<int> At(Target.size());
    std::vector<int> Holds(Target.size());
    std::iota(At.begin(), At.end(), L);
    std::iota(Holds.begin(), Holds.end(), L);
    // Rows 1 to 3 holding C, A, B give Target {2, 3, 1}. Step 0 exchanges rows 1 and 2 for A, C,
    // B; step 1 finds original row 3 still in place and exchanges rows 2 and 3 for A, B, C; step 2
    // finds original row 1 already at 3 and skips.
    for (std::size_t k = 0; k < Target.size(); ++k) {
        const int Want = Target[k];
        const int From = At[static_cast<std::size_t>(Want - L)];
        const int To = L + static_cast<int>(k);
        if (From == To)
            continue;
        Exchange(*this, ACol, To, From);
        // Read before Holds[k] is overwritten, since the displaced row's new position must be
        // noted too.
        const int Displaced = Holds[k];
        Holds[k] = Want;
        Holds[static_cast<std::size_t>(From - L)] = Displaced;
        At[static_cast<std::size_t>(Want - L)] = To;
        At[static_cast<std::size_t>(Displaced - L)] = From;
    }
}
