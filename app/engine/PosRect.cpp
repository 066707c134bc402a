/*
 * Places rectangles one after another on equal sheets, split into columns and, if rows are set,
 * into cells, avoiding a cassette area and blocked rectangles. Y grows upwards, and later sheets
 * lie below earlier ones. setPage comes first; then TryToPositionateRect searches from the current
 * insertion point and AddRect records the result and can move that point on. Both share the
 * current page, column, row and insertion point, which a search may already advance and which
 * ClearPages resets when the layout is set anew.
 */
#include "PosRect.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTol = 1e-10;

// A spacing that is negative, not a number or above half the usable size
// is dropped: a negative one would let a pushed rectangle overlap the one it
// was pushed below again, without end.
double SanitisedSpacing(double space, double usableSize) {
    // The negated >= catches NaN too. With a usable size of 200, a spacing of 100 is kept and 101
    // becomes 0.
    if (!(space >= 0) || space > usableSize / 2)
        return 0;
    return space;
}

bool Same(double a, double b) {
    return SameValueTol(a, b, kTol);
}

// Tells at which edge of the usable page P the cassette C sits. One that covers an edge's full
// length is recognised first; any other goes to the edge nearest its centre. An empty one gives
// pOutSide, so columns and rows make no room for it.
TRectPosition CassetteSide(const TRectReal& P, const TRectReal& C) {
    if (RectIsEmpty(C))
        return TRectPosition::pOutSide;
    if (Same(C.Left, P.Left) && Same(C.Top, P.Top) && Same(C.Bottom, P.Bottom))
        return TRectPosition::pLeft;
    if (Same(C.Bottom, P.Bottom) && Same(C.Left, P.Left) && Same(C.Right, P.Right))
        return TRectPosition::pBottom;
    if (Same(C.Right, P.Right) && Same(C.Bottom, P.Bottom) && Same(C.Top, P.Top))
        return TRectPosition::pRight;
    if (Same(C.Top, P.Top) && Same(C.Right, P.Right) && Same(C.Left, P.Left))
        return TRectPosition::pTop;
    const TPointReal c = RectCenter(C);
    const double toLeft = c.X - P.Left;
    const double toRight = P.Right - c.X;
    const double toBottom = c.Y - P.Bottom;
    const double toTop = P.Top - c.Y;
    const double m = std::min({toLeft, toRight, toBottom, toTop});
    // The order settles ties: a centre 10 from both the right and the bottom edge counts as
    // pBottom.
    if (m == toLeft)
        return TRectPosition::pLeft;
    if (m == toBottom)
        return TRectPosition::pBottom;
    if (m == toRight)
        return TRectPosition::pRight;
    return TRectPosition::pTop;
}

} // namespace

TRectPos::TRectPos() = default;

// Sets the whole layout and starts over. The template page is the usable area, not the full sheet;
// the margins are kept so that getPage can step by full sheet heights. With pageWidth 420,
// utilWidth 385 and LeftMargin 25, the right margin is 10.
void TRectPos::setPage(double pageX, double pageY, double pageHeight, double pageWidth,
                       double LeftMargin, double BottomMargin, double utilHeight, double utilWidth,
                       double cassetteX, double cassetteY, double cassetteHeight,
                       double cassetteWidth, double ASpaceH, double ASpaceV, int ANumberOfColumns,
                       int ANumberOfRows, TRectAlignment AAlignStyle) {
    const TRectReal usable =
        RectReal(pageX + LeftMargin, pageY + BottomMargin, pageX + LeftMargin + utilWidth,
                 pageY + BottomMargin + utilHeight);
    TRectReal cas;
    IntersectRectReal(
        cas, RectReal(cassetteX, cassetteY, cassetteX + cassetteWidth, cassetteY + cassetteHeight),
        usable);
    FPageTemplate.page = usable;
    FPageTemplate.cassette = cas;
    FPageTemplate.leftMargin = LeftMargin;
    FPageTemplate.bottomMargin = BottomMargin;
    FPageTemplate.rightMargin = pageWidth - utilWidth - LeftMargin;
    FPageTemplate.topMargin = pageHeight - utilHeight - BottomMargin;
    FSpaceH = SanitisedSpacing(ASpaceH, RectWidth(usable));
    FSpaceV = SanitisedSpacing(ASpaceV, RectHeight(usable));
    // Fewer than one column would divide the usable width by zero.
    FNumberOfColumns = std::max(ANumberOfColumns, 1);
    FNumberOfRows = std::max(ANumberOfRows, 0);
    FAlignStyle = AAlignStyle;
    FExtraSpacePosition = CassetteSide(usable, cas);
    ClearPages();
}

// Forgets the blocked rectangles, the count and the position. The order matters: calcRows needs
// FHasRows and the page index, and getCellInsPoint needs the row height and offset that calcRows
// sets.
void TRectPos::ClearPages() {
    FManualAddedRects.Clear();
    FPageIndex = 0;
    FColumnIndex = 0;
    FRowIndex = 0;
    FRectsCount = 0;
    FHasRows = FNumberOfRows > 0;
    calcRows();
    FInsertionPoint = FHasRows ? getCellInsPoint(0, 0, 0) : getColumnInsPoint(0, 0);
    FPageIsNew = true;
}

void TRectPos::SetNumberOfColumns(int Value) {
    Value = std::max(Value, 1);
    if (Value == FNumberOfColumns)
        return;
    FNumberOfColumns = Value;
    ClearPages();
}

void TRectPos::SetNumberOfRows(int Value) {
    Value = std::max(Value, 0);
    if (Value == FNumberOfRows)
        return;
    FNumberOfRows = Value;
    ClearPages();
}

void TRectPos::SetAlignStyle(TRectAlignment Value) {
    if (Value == FAlignStyle)
        return;
    FAlignStyle = Value;
    ClearPages();
}

// Unlike the column and row setters, this starts over even when the value stays the same.
void TRectPos::SetSpaceH(double Value) {
    FSpaceH = SanitisedSpacing(Value, RectWidth(FPageTemplate.page));
    ClearPages();
}

void TRectPos::SetSpaceV(double Value) {
    FSpaceV = SanitisedSpacing(Value, RectHeight(FPageTemplate.page));
    ClearPages();
}

bool TRectPos::cassetteAtTopOrBottom() const {
    return FExtraSpacePosition == TRectPosition::pTop ||
           FExtraSpacePosition == TRectPosition::pBottom;
}

// With a usable height of 270 and margins of 10 and 20, sheet 2 is shifted down by 600.
TRectReal TRectPos::getPage(int Index) const {
    if (Index < 0)
        return TRectReal{};
    const TPage& t = FPageTemplate;
    return RectOffset(t.page, 0, -Index * (t.bottomMargin + t.topMargin + RectHeight(t.page)));
}

TRectReal TRectPos::getCassette(int pageIndex) const {
    if (pageIndex < 0)
        return TRectReal{};
    const TPage& t = FPageTemplate;
    return RectOffset(t.cassette, 0,
                      -pageIndex * (t.bottomMargin + t.topMargin + RectHeight(t.page)));
}

double TRectPos::getColumnWidth() const {
    double width = RectWidth(FPageTemplate.page);
    if (FExtraSpacePosition == TRectPosition::pLeft || FExtraSpacePosition == TRectPosition::pRight)
        width -= RectWidth(FPageTemplate.cassette);
    return width / FNumberOfColumns;
}

// The column beside a side cassette gets the cassette's width on top of the common width. With a
// page of 200, a cassette of 50 at the left and 3 columns, the common width is 50 and the columns
// span 0 to 100, 100 to 150 and 150 to 200.
TRectReal TRectPos::getColumn(int pageIndex, int columnIndex) const {
    if (pageIndex < 0 || columnIndex < 0)
        return TRectReal{};
    const TRectReal P = getPage(pageIndex);
    const double w = getColumnWidth();
    const double cw = RectWidth(FPageTemplate.cassette);
    double left = P.Left + columnIndex * w;
    double width = w;
    if (FExtraSpacePosition == TRectPosition::pLeft) {
        if (columnIndex == 0)
            width = w + cw;
        else
            left += cw;
    } else if (FExtraSpacePosition == TRectPosition::pRight && isLastColumn(columnIndex)) {
        width = w + cw;
    }
    TRectReal column;
    column.SetValues(left, left + width, P.Bottom, P.Top);
    return column;
}

// Works out the height shared by the rows and the distance from the page top to the first row.
// Half of FSpaceV stays free above the rows and half below. A top or bottom cassette takes its
// height off only if it reaches into every column; otherwise the rows keep the full height and
// isCellBlocked deals with the covered cells.
void TRectPos::calcRows() {
    FRowsUtilHeight = 0;
    FTopRowOffset = 0;
    if (!FHasRows)
        return;
    const TRectReal cas = getCassette(FPageIndex);
    bool clear = false;
    for (int k = 0; k < FNumberOfColumns && !clear; ++k)
        clear = !RectsIntersect(getColumn(FPageIndex, k), cas);
    const double casHeight = RectHeight(FPageTemplate.cassette);
    FRowsUtilHeight = RectHeight(FPageTemplate.page) - FSpaceV;
    FTopRowOffset = FSpaceV / 2;
    if (!clear && cassetteAtTopOrBottom())
        FRowsUtilHeight -= casHeight;
    if (!clear && FExtraSpacePosition == TRectPosition::pTop)
        FTopRowOffset += casHeight;
}

// Row 0 is the top row. On a page from 300 down to 0 with FSpaceV 20 and 4 rows, a row is 70 high
// and row 1 runs from 220 to 150. Without rows or with a negative index the result is the usable
// area of sheet 0.
TRectReal TRectPos::getCell(int pageIndex, int columnIndex, int rowIndex) const {
    if (pageIndex < 0 || columnIndex < 0 || rowIndex < 0 || !FHasRows)
        return FPageTemplate.page;
    const double rh = FRowsUtilHeight / FNumberOfRows;
    const TRectReal K = getColumn(pageIndex, columnIndex);
    TRectReal cell = K;
    cell.Top = K.Top - FTopRowOffset - rh * rowIndex;
    cell.Bottom = cell.Top - rh;
    const TRectReal cas = getCassette(pageIndex);
    if (FExtraSpacePosition == TRectPosition::pLeft && columnIndex == 0 &&
        RectsIntersect(cell, cas))
        cell.Left = cas.Right;
    if (FExtraSpacePosition == TRectPosition::pRight && isLastColumn(columnIndex) &&
        RectsIntersect(cell, cas))
        cell.Right = cas.Left;
    return cell;
}

bool TRectPos::getLineRow(int lineIndex, int pageIndex, TPointReal& Pt1, TPointReal& Pt2) const {
    if (!FHasRows || lineIndex < 0 || lineIndex > FNumberOfRows)
        return false;
    const TRectReal P = getPage(pageIndex);
    const double y =
        lineIndex == 0 ? getCell(pageIndex, 0, 0).Top : getCell(pageIndex, 0, lineIndex - 1).Bottom;
    Pt1 = PointReal(P.Left, y);
    Pt2 = PointReal(P.Right, y);
    const TRectReal cas = getCassette(pageIndex);
    const bool besideCassette = y >= cas.Bottom && y <= cas.Top;
    if (besideCassette && FExtraSpacePosition == TRectPosition::pLeft)
        Pt1.X = cas.Right;
    if (besideCassette && FExtraSpacePosition == TRectPosition::pRight)
        Pt2.X = cas.Left;
    return true;
}

// Lines run from 0 to FNumberOfColumns; a single column has none. A line that meets a bottom or
// top cassette starts above it or ends below it.
bool TRectPos::getLineColumn(int lineIndex, int pageIndex, TPointReal& Pt1, TPointReal& Pt2) const {
    if (FNumberOfColumns <= 1 || lineIndex < 0 || lineIndex > FNumberOfColumns)
        return false;
    const TRectReal P = getPage(pageIndex);
    const double x =
        lineIndex == 0 ? getColumn(pageIndex, 0).Left : getColumn(pageIndex, lineIndex - 1).Right;
    Pt1 = PointReal(x, P.Bottom);
    Pt2 = PointReal(x, P.Top);
    const TRectReal cas = getCassette(pageIndex);
    const bool acrossCassette = x >= cas.Left && x <= cas.Right;
    if (acrossCassette && FExtraSpacePosition == TRectPosition::pBottom)
        Pt1.Y = cas.Top;
    if (acrossCassette && FExtraSpacePosition == TRectPosition::pTop)
        Pt2.Y = cas.Bottom;
    return true;
}

// Gives the point at the column's top where rectangles line up, leaving out a side cassette. With
// a column from 0 to 100 whose left half is cassette, the centred x is 25 + 50 = 75.
TPointReal TRectPos::getColumnInsPoint(int pageIndex, int columnIndex) const {
    const TRectReal K = getColumn(pageIndex, columnIndex);
    const TRectReal cas = getCassette(pageIndex);
    const bool cassetteLeft = FExtraSpacePosition == TRectPosition::pLeft && columnIndex == 0;
    const bool cassetteRight =
        FExtraSpacePosition == TRectPosition::pRight && isLastColumn(columnIndex);
    double x = 0;
    switch (FAlignStyle) {
    case TRectAlignment::aLeft:
        x = cassetteLeft ? cas.Right : K.Left;
        break;
    case TRectAlignment::aRight:
        x = cassetteRight ? cas.Left : K.Right;
        break;
    case TRectAlignment::aCenter:
        x = (cassetteLeft ? cas.Right : K.Left) / 2 + (cassetteRight ? cas.Left : K.Right) / 2;
        break;
    }
    return PointReal(x, K.Top);
}

TPointReal TRectPos::getCellInsPoint(int pageIndex, int columnIndex, int rowIndex) const {
    const TRectReal cell = getCell(pageIndex, columnIndex, rowIndex);
    double x = (cell.Left + cell.Right) / 2;
    if (FAlignStyle == TRectAlignment::aLeft)
        x = cell.Left;
    else if (FAlignStyle == TRectAlignment::aRight)
        x = cell.Right;
    return PointReal(x, cell.Bottom);
}

void TRectPos::placeRectAtInsPoint(TRectReal& rect, const TPointReal& p) const {
    // With rows the rectangle stands on the point at the cell's bottom; without, it hangs half a
    // spacing below the point. When centred, its own alignment point, not its middle, comes to lie
    // on p.X.
    const double top = FHasRows ? p.Y + RectHeight(rect) : p.Y - FSpaceV / 2;
    double left = p.X - rect.AlignmentPointDistance;
    if (FAlignStyle == TRectAlignment::aLeft)
        left = p.X + FSpaceH / 2;
    else if (FAlignStyle == TRectAlignment::aRight)
        left = p.X - FSpaceH / 2 - RectWidth(rect);
    RectMoveTo(rect, PointReal(left, top));
}

// Sets FPageIsNew but does not clear it; the search loops clear it to count new sheets.
void TRectPos::jumpToNewColumn() {
    if (++FColumnIndex >= FNumberOfColumns) {
        FColumnIndex = 0;
        ++FPageIndex;
        FPageIsNew = true;
    }
    FInsertionPoint = getColumnInsPoint(FPageIndex, FColumnIndex);
}

void TRectPos::jumpToNewCell() {
    if (FRowIndex < FNumberOfRows - 1) {
        ++FRowIndex;
    } else if (FColumnIndex < FNumberOfColumns - 1) {
        ++FColumnIndex;
        FRowIndex = 0;
    } else {
        ++FPageIndex;
        FColumnIndex = 0;
        FRowIndex = 0;
        FPageIsNew = true;
    }
    FInsertionPoint = getCellInsPoint(FPageIndex, FColumnIndex, FRowIndex);
}

// Searches from the current position on, so it may change that position even before AddRect.
// rowIndex is written only when there are rows and the size is finite.
bool TRectPos::TryToPositionateRect(TRectReal& rect, int& pageIndex, int& columnIndex,
                                    int& rowIndex, double& maxWidth, double& maxHeight,
                                    bool& IsFitHorizontally, bool& IsFitVertically) {
    // A size that is not a number or infinite fits nowhere; it is turned
    // away before any search.
    const double width = RectWidth(rect);
    const double height = RectHeight(rect);
    if (!std::isfinite(width) || !std::isfinite(height)) {
        pageIndex = FPageIndex;
        columnIndex = FColumnIndex;
        maxWidth = 0;
        maxHeight = 0;
        IsFitHorizontally = std::isfinite(width);
        IsFitVertically = std::isfinite(height);
        return false;
    }
    if (FHasRows)
        return tryInCells(rect, pageIndex, columnIndex, rowIndex, maxWidth, maxHeight,
                          IsFitHorizontally, IsFitVertically);
    return tryInColumns(rect, pageIndex, columnIndex, maxWidth, maxHeight, IsFitHorizontally,
                        IsFitVertically);
}

// Checks whether rect fits in K with its alignment point on the middle line. For K from 0 to 100,
// a width of 80, an alignment distance of 60 and FSpaceH 10, rect would span -10 to 70; the left
// end is pulled in to 5, maxWidth becomes 65 and the result is false.
bool TRectPos::centredRoom(const TRectReal& K, const TRectReal& rect, double& maxWidth) const {
    const double middle = (K.Left + K.Right) / 2;
    double lo = middle - rect.AlignmentPointDistance;
    double hi = middle + RectWidth(rect) - rect.AlignmentPointDistance;
    bool fits = true;
    if (lo < K.Left) {
        lo = K.Left + FSpaceH / 2;
        fits = false;
    }
    if (hi > K.Right) {
        hi = K.Right - FSpaceH / 2;
        fits = false;
    }
    maxWidth = hi - lo;
    return fits;
}

bool TRectPos::tryInColumns(TRectReal& rect, int& pageIndex, int& columnIndex, double& maxWidth,
                            double& maxHeight, bool& IsFitHorizontally, bool& IsFitVertically) {
    int pg = FPageIndex;
    int col = FColumnIndex;
    TRectReal R = rect;
    TRectReal K = getColumn(pg, col);
    placeRectAtInsPoint(R, FRectsCount == 0 ? getColumnInsPoint(pg, col) : FInsertionPoint);

    TRectReal Kc;
    IntersectRectReal(Kc, K, getCassette(pg));
    maxHeight = RectHeight(K);
    if (cassetteAtTopOrBottom() && RectsIntersect(R, Kc))
        maxHeight -= RectHeight(Kc);

    // A clear column of 300 with FSpaceV 10 takes up to 295. On failure nothing has moved yet, so
    // the search state stays as it was.
    IsFitVertically = RectHeight(R) <= maxHeight - FSpaceV / 2 + kTol;
    if (!IsFitVertically) {
        rect = R;
        pageIndex = pg;
        columnIndex = col;
        maxWidth = 0;
        IsFitHorizontally = true;
        return false;
    }

    int savedPg = pg;
    int savedCol = col;
    TRectReal savedR = R;
    int newSheets = 0;
    FPageIsNew = false;
    // Tries the remaining columns and then one whole new sheet. Reaching a second new sheet means
    // no column took the rectangle, and the start of the first new sheet is reported.
    while (isBelowPageBottom(R, pg, col) && newSheets < 2) {
        jumpToNewColumn();
        pg = FPageIndex;
        col = FColumnIndex;
        K = getColumn(pg, col);
        placeRectAtInsPoint(R, FInsertionPoint);
        if (FPageIsNew) {
            ++newSheets;
            if (newSheets < 2) {
                savedPg = pg;
                savedCol = col;
                savedR = R;
            }
            FPageIsNew = false;
        }
    }
    if (newSheets >= 2) {
        rect = savedR;
        pageIndex = savedPg;
        columnIndex = savedCol;
        IsFitVertically = false;
        maxWidth = 0;
        IsFitHorizontally = true;
        return false;
    }

    if (FAlignStyle == TRectAlignment::aCenter) {
        const TRectReal cas = getCassette(pg);
        if (col == 0 && FExtraSpacePosition == TRectPosition::pLeft)
            K.Left = cas.Right;
        if (isLastColumn(col) && FExtraSpacePosition == TRectPosition::pRight)
            K.Right = cas.Left;
        IsFitHorizontally = centredRoom(K, R, maxWidth);
    } else {
        // With a column of 100 and FSpaceH 10, 90 is reported as the room, but a width of 95 still
        // passes.
        maxWidth = getColumnWidth() - FSpaceH;
        IsFitHorizontally = RectWidth(R) <= maxWidth + FSpaceH / 2 + kTol;
    }

    const bool fits = fitRectInColumn(R, pg, col);
    rect = R;
    pageIndex = pg;
    columnIndex = col;
    return fits;
}

bool TRectPos::overlapsBlocked(const TRectReal& rect) const {
    for (int i = 0; i < FManualAddedRects.Count(); ++i)
        if (RectsIntersect(rect, FManualAddedRects.Get(i)))
            return true;
    return false;
}

// A cell counts as taken only if something blocked reaches into both the cell and the rectangle as
// placed, so a small rectangle can share a cell with a blocked one it does not touch. A top or
// bottom cassette is judged the same way.
bool TRectPos::isCellBlocked(const TRectReal& rect) const {
    const TRectReal cell = getCell(FPageIndex, FColumnIndex, FRowIndex);
    if (overlapsBlocked(cell) && overlapsBlocked(rect))
        return true;
    const TRectReal cas = getCassette(FPageIndex);
    return cassetteAtTopOrBottom() && RectsIntersect(cas, cell) && RectsIntersect(cas, rect);
}

bool TRectPos::tryInCells(TRectReal& rect, int& pageIndex, int& columnIndex, int& rowIndex,
                          double& maxWidth, double& maxHeight, bool& IsFitHorizontally,
                          bool& IsFitVertically) {
    TRectReal R = rect;
    placeRectAtInsPoint(R, FInsertionPoint);
    // Blocked rectangles may cover every cell of every sheet (a huge one
    // placed by hand): the search stops at the second new sheet, as the
    // placement without rows does.
    int newSheets = 0;
    int savedPg = FPageIndex;
    TRectReal savedR = R;
    FPageIsNew = false;
    while (isCellBlocked(R)) {
        jumpToNewCell();
        placeRectAtInsPoint(R, FInsertionPoint);
        if (FPageIsNew) {
            FPageIsNew = false;
            if (++newSheets == 2)
                break;
            savedPg = FPageIndex;
            savedR = R;
        }
    }
    if (newSheets == 2) {
        rect = savedR;
        pageIndex = savedPg;
        columnIndex = 0;
        rowIndex = 0;
        maxWidth = 0;
        maxHeight = 0;
        IsFitHorizontally = true;
        IsFitVertically = false;
        return false;
    }

    const TRectReal cell = getCell(FPageIndex, FColumnIndex, FRowIndex);
    maxHeight = RectHeight(cell);
    IsFitVertically = RectHeight(R) <= maxHeight + kTol;
    if (FAlignStyle == TRectAlignment::aCenter) {
        IsFitHorizontally = centredRoom(cell, R, maxWidth);
    } else {
        maxWidth = RectWidth(cell) - FSpaceH;
        IsFitHorizontally = RectWidth(R) <= maxWidth + FSpaceH / 2 + kTol;
    }
    rect = R;
    pageIndex = FPageIndex;
    columnIndex = FColumnIndex;
    rowIndex = FRowIndex;
    // The blocked test is repeated because isCellBlocked lets through a rectangle that sticks out
    // of a free cell into a blocked area.
    return IsFitVertically && IsFitHorizontally && !RectsIntersect(cell, getCassette(FPageIndex)) &&
           !overlapsBlocked(R);
}

// Moves rect down until nothing blocked overlaps it: a blocked bottom at 120 with FSpaceV 10 puts
// its top at 110.
void TRectPos::pushBelowAddedRects(TRectReal& rect, int pageIndex, int columnIndex,
                                   bool withCassette) const {
    TRectRealList blocked = FManualAddedRects;
    if (withCassette) {
        TRectReal covered;
        IntersectRectReal(covered, getColumn(pageIndex, columnIndex), getCassette(pageIndex));
        blocked.AddRect(covered);
    }
    // Every push puts rect's top at or below the bottom of the rectangle it
    // overlapped, so none is met twice and the scan ends.
    for (int i = 0; i < blocked.Count();) {
        const TRectReal b = blocked.Get(i);
        if (RectsIntersect(rect, b)) {
            RectMoveTo(rect, PointReal(rect.Left, b.Bottom - FSpaceV));
            // The lower position may overlap a rectangle already passed, so the scan starts over.
            i = 0;
        } else {
            ++i;
        }
    }
}

// Pushes a copy, so the caller's rectangle stays where it is.
bool TRectPos::isBelowPageBottom(const TRectReal& rect, int pageIndex, int columnIndex) const {
    TRectReal pushed = rect;
    pushBelowAddedRects(pushed, pageIndex, columnIndex, cassetteAtTopOrBottom());
    return getPage(pageIndex).Bottom > pushed.Bottom;
}

// Applies the push that isBelowPageBottom only tried, then accepts a rectangle inside the column
// and off the cassette. Otherwise one that is not centred may shift sideways if its top and bottom
// edges lie outside the cassette's height: the first column puts its right edge FSpaceH before
// K.Right, the last its left edge FSpaceH after K.Left.
bool TRectPos::fitRectInColumn(TRectReal& rect, int pageIndex, int columnIndex) const {
    const TRectReal K = getColumn(pageIndex, columnIndex);
    TRectReal Kc;
    IntersectRectReal(Kc, K, getCassette(pageIndex));
    pushBelowAddedRects(rect, pageIndex, columnIndex, cassetteAtTopOrBottom());
    if (!RectsIntersect(rect, Kc) && RectInside(rect, K))
        return true;
    const auto outsideCassette = [&Kc](double y) { return y < Kc.Bottom || y > Kc.Top; };
    if (outsideCassette(rect.Bottom) && outsideCassette(rect.Top) &&
        RectWidth(K) >= RectWidth(rect) + FSpaceH && FAlignStyle != TRectAlignment::aCenter) {
        if (columnIndex == 0) {
            RectMove(rect, K.Right - FSpaceH - rect.Right, 0);
            return true;
        }
        if (isLastColumn(columnIndex)) {
            RectMove(rect, K.Left + FSpaceH - rect.Left, 0);
            return true;
        }
    }
    return false;
}

// Later searches avoid rect only if blockSpace is set. With rows, the next cell becomes current
// and the page and column arguments are ignored; without, the insertion point goes below rect.
// Once the count is above zero, tryInColumns starts from that point instead of the column top.
void TRectPos::AddRect(const TRectReal& rect, bool blockSpace, bool setInsertionPoint,
                       int insPointPageIndex, int insPointColumnIndex) {
    if (blockSpace)
        FManualAddedRects.AddRect(rect);
    if (setInsertionPoint) {
        if (FHasRows)
            jumpToNewCell();
        else
            setInsPointAfterRect(rect, insPointPageIndex, insPointColumnIndex);
    }
    ++FRectsCount;
}

// Half a spacing is taken off here and the other half in placeRectAtInsPoint: a bottom at 200 with
// FSpaceV 10 gives a point at 195 and the next top at 190.
void TRectPos::setInsPointAfterRect(const TRectReal& rect, int pageIndex, int columnIndex) {
    FInsertionPoint =
        PointReal(getColumnInsPoint(pageIndex, columnIndex).X, rect.Bottom - FSpaceV / 2);
    FPageIndex = pageIndex;
    FColumnIndex = columnIndex;
}
