/*
 * Builds, moves and compares axis-parallel rectangles, and gives the rectangle list its
 * bounds-checked access. RectsIntersect relies on IntersectRectReal, which leaves the decision to
 * RectIsEmpty, so one threshold of 1e-10 settles what counts as an overlap for both. Functions
 * that start from a copy of a rectangle carry its id and AlignmentPointDistance along, while
 * RectReal starts with neither.
 */
#include "FctRect.h"

#include <algorithm>
#include <cmath>
#include <utility>

void TRectReal::SetValues(double ALeft, double ARight, double ABottom, double ATop) {
    Left = ALeft;
    Right = ARight;
    Bottom = ABottom;
    Top = ATop;
    id.clear();
}

void TRectRealList::DeleteRect(int Index) {
    if (Contains(Index))
        FItems.erase(FItems.begin() + Index);
}

TRectReal TRectRealList::Get(int Index) const {
    return Contains(Index) ? FItems[size_t(Index)] : TRectReal{};
}

void TRectRealList::Put(int Index, const TRectReal& rect) {
    if (Contains(Index))
        FItems[size_t(Index)] = rect;
}

bool SameValueTol(double a, double b, double tol) {
    // The comparison is strict: a difference equal to tol fails, so with tol = 0 even equal values
    // do not match.
    return std::fabs(a - b) < tol;
}

TPointReal PointReal(double x, double y) {
    return TPointReal{x, y};
}

TRectReal RectReal(double ALeft, double ABottom, double ARight, double ATop) {
    if (ALeft > ARight)
        std::swap(ALeft, ARight);
    if (ABottom > ATop)
        std::swap(ABottom, ATop);
    TRectReal r;
    // SetValues takes the edges in another order than RectReal: left, right, bottom, top.
    r.SetValues(ALeft, ARight, ABottom, ATop);
    return r;
}

double RectWidth(const TRectReal& r) {
    return r.Right - r.Left;
}

double RectHeight(const TRectReal& r) {
    return r.Top - r.Bottom;
}

TPointReal RectCenter(const TRectReal& r) {
    return PointReal((r.Right - r.Left) / 2 + r.Left, (r.Bottom - r.Top) / 2 + r.Top);
}

TRectReal RectOffset(const TRectReal& r, double dx, double dy) {
    TRectReal moved = r;
    RectMove(moved, dx, dy);
    return moved;
}

void RectMove(TRectReal& r, double dx, double dy) {
    r.Left += dx;
    r.Right += dx;
    r.Bottom += dy;
    r.Top += dy;
}

TRectReal RectAtOrigin(const TRectReal& o, const TRectReal& s, double dx, double dy) {
    TRectReal r = s;
    r.Left = o.Left + dx;
    r.Bottom = o.Bottom + dy;
    r.Right = r.Left + RectWidth(s);
    r.Top = r.Bottom + RectHeight(s);
    return r;
}

void RectMoveTo(TRectReal& r, const TPointReal& p) {
    // The size is read before the edges change, since Right and Bottom are rebuilt from it.
    const double width = RectWidth(r);
    const double height = RectHeight(r);
    r.Left = p.X;
    r.Top = p.Y;
    r.Right = r.Left + width;
    r.Bottom = r.Top - height;
}

// Inverted rectangles are empty too, as are those no more than about 1e-10 wide or high.
bool RectIsEmpty(const TRectReal& r) {
    // Written as negations so that a rectangle with a NaN edge is empty and
    // never blocks or overlaps anything.
    return !(r.Right > r.Left + 1e-10) || !(r.Top > r.Bottom + 1e-10);
}

bool IntersectRectReal(TRectReal& x, const TRectReal& a, const TRectReal& b) {
    // The copy gives the result the id and AlignmentPointDistance of a. It also means that x may
    // be the same object as a but not as b, whose edges would be lost before they are read.
    x = a;
    x.Left = std::max(a.Left, b.Left);
    x.Bottom = std::max(a.Bottom, b.Bottom);
    x.Right = std::min(a.Right, b.Right);
    x.Top = std::min(a.Top, b.Top);
    if (!RectIsEmpty(x))
        return true;
    x = TRectReal{};
    return false;
}

bool RectsIntersect(const TRectReal& a, const TRectReal& b) {
    TRectReal scratch;
    return IntersectRectReal(scratch, a, b);
}

bool RectInside(const TRectReal& a, const TRectReal& b) {
    return a.Left >= b.Left && a.Bottom >= b.Bottom && b.Right >= a.Right && b.Top >= a.Top;
}

bool RectVertOverlap(const TRectReal& a, const TRectReal& b) {
    // Only the two edges of a are tested: a from 3 to 4 overlaps b from 2 to 5, but a from 0 to 10
    // does not.
    const auto within = [&b](double y) { return y >= b.Bottom && y <= b.Top; };
    return within(a.Bottom) || within(a.Top);
}
