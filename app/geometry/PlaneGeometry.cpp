#include "PlaneGeometry.h"

#include "RealMath.h"

#include <cmath>
#include <utility>

bool PointOnSegment(double x1, double y1, double x2, double y2, double px, double py) {
    const double cross = (px - x1) * (y2 - y1) - (py - y1) * (x2 - x1);
    if (!(std::fabs(cross) < PointOnSegmentTolerance))
        return false;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return (x1 != x2 && x1 <= px && px <= x2) || (y1 != y2 && y1 <= py && py <= y2);
}

bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
    const double dx1 = x2 - x1;
    const double dy1 = y2 - y1;
    const double dx2 = x4 - x3;
    const double dy2 = y4 - y3;
    if (IsZeroReal(dx1) && IsZeroReal(dx2))
        return false;
    if (IsZeroReal(dy1) && IsZeroReal(dy2))
        return false;
    const double det = dx1 * dy2 - dx2 * dy1;
    if (!IsZeroReal(dx2 * dy2) && IsZeroReal(det))
        return false;
    // The parallel test above is skipped for an axis-parallel second segment;
    // a zero-length one (or a product too small to represent) still leaves no
    // crossing point to compute.
    if (det == 0)
        return false;
    const double yi = (dy1 * (x3 * y4 - x4 * y3) - dy2 * (x1 * y2 - x2 * y1)) / det;
    const double xi =
        std::fabs(dy2) > std::fabs(dy1) ? x3 + dx2 * (yi - y3) / dy2 : x1 + dx1 * (yi - y1) / dy1;
    return PointOnSegment(x1, y1, x2, y2, xi, yi) && PointOnSegment(x3, y3, x4, y4, xi, yi);
}
