#pragma once

#include <string>
#include <vector>

// Points and rectangles of the sheet placement, in drawing units, Y upward.

struct TPointReal {
    double X = 0;
    double Y = 0;
};

struct TRectReal {
    double Left = 0;
    double Bottom = 0;
    double Right = 0;
    double Top = 0;
    // From Left to the point that centred alignment puts on a column's
    // centre line.
    double AlignmentPointDistance = 0;
    std::string id;

    // Sets the edges as given (not normalised), clears id and keeps
    // AlignmentPointDistance.
    void SetValues(double ALeft, double ARight, double ABottom, double ATop);
};

enum class TRectAlignment { aLeft, aRight, aCenter };

// The side of the usable area the title block lies on.
enum class TRectPosition { pLeft, pBottom, pRight, pTop, pOutSide };

// The first sheet: its usable area, its title block clipped to that area
// (all zero when outside) and the margins to the sheet's edges.
struct TPage {
    TRectReal page;
    TRectReal cassette;
    double leftMargin = 0;
    double bottomMargin = 0;
    double rightMargin = 0;
    double topMargin = 0;
};

// Owned copies of rectangles.
class TRectRealList {
public:
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
    void AddRect(const TRectReal& rect) { FItems.push_back(rect); }
    // Nothing for an index outside the list.
    void DeleteRect(int Index);
    // A rectangle of zeros for an index outside the list.
    TRectReal Get(int Index) const;
    // Overwrites inside the list only.
    void Put(int Index, const TRectReal& rect);
    // Throw std::out_of_range on an empty list.
    TRectReal FirstRect() const { return FItems.at(0); }
    TRectReal LastRect() const { return FItems.at(FItems.size() - 1); }

private:
    bool Contains(int Index) const { return Index >= 0 && Index < Count(); }
    std::vector<TRectReal> FItems;
};

bool SameValueTol(double a, double b, double tol);
TPointReal PointReal(double x, double y);
// Normalised: Left <= Right and Bottom <= Top.
TRectReal RectReal(double ALeft, double ABottom, double ARight, double ATop);
double RectWidth(const TRectReal& r);
double RectHeight(const TRectReal& r);
TPointReal RectCenter(const TRectReal& r);
TRectReal RectOffset(const TRectReal& r, double dx, double dy);
void RectMove(TRectReal& r, double dx, double dy);
// The size of s with its bottom-left corner at o's shifted by (dx, dy).
TRectReal RectAtOrigin(const TRectReal& o, const TRectReal& s, double dx, double dy);
// Keeps the size; p becomes the top-left corner.
void RectMoveTo(TRectReal& r, const TPointReal& p);
// Also true when an edge is not a number.
bool RectIsEmpty(const TRectReal& r);
// x = a clamped into b; all zero and false when that is empty (touching
// edges do not intersect).
bool IntersectRectReal(TRectReal& x, const TRectReal& a, const TRectReal& b);
bool RectsIntersect(const TRectReal& a, const TRectReal& b);
// a lies inside b.
bool RectInside(const TRectReal& a, const TRectReal& b);
// a's bottom or top lies within b's vertical span, bounds included.
bool RectVertOverlap(const TRectReal& a, const TRectReal& b);
