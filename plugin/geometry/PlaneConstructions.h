#pragma once

#include "PlaneTypes.h"

namespace sorvan::plugin {

double TriangleArea(const Point2D& p1, const Point2D& p2, const Point2D& p3);
void Centroid3(const Point3D& p1, const Point3D& p2, const Point3D& p3, Point3D& centroid);
// AB becomes the segment of twice its length centred on A and turned by +90
// degrees.
void PerpendicularThroughStart(Point2D& a, Point2D& b);

} // namespace sorvan::plugin
