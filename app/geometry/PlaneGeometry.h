#pragma once

// Plane-geometry tests used to place texts and labels without overlap.
// Rectangles are given as xmin, ymin, xmax, ymax (min <= max is assumed, never
// reordered); segments as x1, y1, x2, y2. A not-a-number operand gives false.

// The collinearity limit of PointOnSegment: an absolute bound on the cross
// product, not scaled by the segment's length.
inline constexpr double PointOnSegmentTolerance = 0.001;

// True when one edge of rectangle B meets the closed rectangle A. Not
// symmetric: B inside A overlaps, B reaching beyond A on all four sides does
// not. Inline: label placement asks it for every neighbour of every place
// tried.
inline bool RectsOverlap(double ax1, double ay1, double ax2, double ay2, double bx1, double by1,
                         double bx2, double by2) {
    // Every comparison is made, without branches: which of them fail is
    // hard to predict.
    const bool spansAx = (bx1 <= ax2) & (bx2 >= ax1);
    const bool spansAy = (by2 >= ay1) & (by1 <= ay2);
    const bool bottomEdgeMeets = (ay1 <= by1) & (by1 <= ay2) & spansAx;
    const bool topEdgeMeets = (ay1 <= by2) & (by2 <= ay2) & spansAx;
    const bool leftEdgeMeets = (ax1 <= bx1) & (bx1 <= ax2) & spansAy;
    const bool rightEdgeMeets = (ax1 <= bx2) & (bx2 <= ax2) & spansAy;
    return bottomEdgeMeets | topEdgeMeets | leftEdgeMeets | rightEdgeMeets;
}

// True when (px, py) lies on the segment within the collinearity limit and
// within its x range (or, failing that, its y range). A segment of zero
// length contains no point.
bool PointOnSegment(double x1, double y1, double x2, double y2, double px, double py);

// True when the two segments cross or touch. Both vertical, both horizontal,
// parallel or collinear segments and a second segment of zero length give
// false.
bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4);
