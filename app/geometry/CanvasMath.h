#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

// The arithmetic of the canvas: saturating truncation and even rounding of
// reals to pixels, and clipping of segments and arcs to rectangles.

// Truncation towards zero; beyond the 64-bit range the nearest end of it, and
// 0 for a value that is not a number.
inline std::int64_t TruncSat(double value) {
    constexpr double Int64Bound = 9223372036854775808.0; // 2^63
    if (value != value)
        return 0;
    if (value >= Int64Bound)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -Int64Bound)
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(value);
}
// Rounding to the nearest integer, halves to the even neighbour, saturating
// like TruncSat.
std::int64_t RoundEven(double value);
// The value brought into the range of int, for pixel coordinates.
inline int ClampToInt(std::int64_t value) {
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

// A rectangle by its bounds (xmin ≤ xmax, ymin ≤ ymax), in any axis direction.
struct ClipBounds {
    double xmin = 0;
    double xmax = 0;
    double ymin = 0;
    double ymax = 0;
};

// Clips the segment to the closed rectangle by the outcode method of Cohen and
// Sutherland; false when nothing of it lies inside (or a coordinate is not a
// number). The ends are moved along the segment onto the boundary.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, const ClipBounds& bounds);

// An interval of angles, as offsets from an arc's start angle.
struct AnglePiece {
    double from = 0;
    double to = 0;
};

// The pieces of the arc from startAngle over span (0 < span ≤ 2π,
// counter-clockwise) around (cx, cy) that may fall inside the rectangle: all of
// it when the centre lies inside, otherwise the parts within the wedge of
// directions from the centre that holds the rectangle. In ascending order.
std::vector<AnglePiece> ArcPiecesTowardsRect(double cx, double cy, double startAngle, double span,
                                             const ClipBounds& bounds);

// The span of the arc from startAngle to endAngle counter-clockwise, in
// (0, 2π]: equal angles give the whole circle.
double ArcSpan(double startAngle, double endAngle);
