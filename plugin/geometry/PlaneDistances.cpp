/*
 * Divides the cross product of AB and AP by the length of AB, after ruling out a zero length that
 * would divide by zero.
 */
#include "PlaneDistances.h"

#include <cmath>

namespace sorvan::plugin {

double DistanceToLine(const Point2D& p, const Point2D& a, const Point2D& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    if (!(lengthSquared > 0.0))
        return Distance2DPoints(p, a);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(lengthSquared);
}

} // namespace sorvan::plugin
