#pragma once

#include "PlaneTypes.h"

namespace plugin {

double Distance2D(double x1, double y1, double x2, double y2);
double Distance2DPoints(const Point2D& p, const Point2D& q);
// Plan distance: z ignored.
double PlanDistance3D(const Point3D& p, const Point3D& q);
double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2);
double Distance3DPoints(const Point3D& p, const Point3D& q);

// Coincidence: the distance is at most t.
bool SamePoint2D(const Point2D& p, const Point2D& q, double t);
bool SamePointXY(double x, double y, const Point2D& q, double t);
bool SamePoint3D(const Point3D& p, const Point3D& q, double t);

// Distance from P to the infinite line through A and B; from P to A when A and B
// coincide.
double DistanceToLine(const Point2D& p, const Point2D& a, const Point2D& b);

} // namespace plugin
