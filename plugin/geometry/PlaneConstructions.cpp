/*
 * Gives a triangle's area and centroid, and replaces a segment by a perpendicular one through its
 * start. The area ignores the order of the corners and is 0 when they lie on one line.
 */
#include "PlaneConstructions.h"

#include "PlaneAngles.h"
#include "PlaneDistances.h"

#include <cmath>

namespace sorvan::plugin {

double TriangleArea(const Point2D& p1, const Point2D& p2, const Point2D& p3) {
    return std::fabs((p2.x - p3.x) * p1.y + (p3.x - p1.x) * p2.y + (p1.x - p2.x) * p3.y) / 2.0;
}

void Centroid3(const Point3D& p1, const Point3D& p2, const Point3D& p3, Point3D& centroid) {
    centroid = {(p1.x + p2.x + p3.x) / 3.0, (p1.y + p2.y + p3.y) / 3.0, (p1.z + p2.z + p3.z) / 3.0};
}

void PerpendicularThroughStart(Point2D& a, Point2D& b) {
    // Both new ends are measured from the old A, so it is saved before being overwritten: A (0,0)
    // and B (2,0) become (0,-2) and (0,2).
    const Point2D start = a;
    const double length = Distance2DPoints(a, b);
    const double across = Angle2DPoints(a, b) + kPi / 2.0;
    const double back = NormalizeAngle(across + kPi);
    b = {PolarOffsetX(start.x, across, length), PolarOffsetY(start.y, across, length)};
    a = {PolarOffsetX(start.x, back, length), PolarOffsetY(start.y, back, length)};
}

} // namespace sorvan::plugin
