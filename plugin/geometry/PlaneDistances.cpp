#include "PlaneDistances.h"

#include <cmath>

namespace plugin {

double Distance2D(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double Distance2DPoints(const Point2D& p, const Point2D& q) {
    return Distance2D(p.x, p.y, q.x, q.y);
}

double PlanDistance3D(const Point3D& p, const Point3D& q) {
    return Distance2D(p.x, p.y, q.x, q.y);
}

double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double Distance3DPoints(const Point3D& p, const Point3D& q) {
    return Distance3D(p.x, p.y, p.z, q.x, q.y, q.z);
}

bool SamePoint2D(const Point2D& p, const Point2D& q, double t) {
    return t >= Distance2DPoints(p, q);
}

bool SamePointXY(double x, double y, const Point2D& q, double t) {
    return t >= Distance2D(x, y, q.x, q.y);
}

bool SamePoint3D(const Point3D& p, const Point3D& q, double t) {
    return t >= Distance3DPoints(p, q);
}

double DistanceToLine(const Point2D& p, const Point2D& a, const Point2D& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    if (!(lengthSquared > 0.0))
        return Distance2DPoints(p, a);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(lengthSquared);
}

} // namespace plugin
