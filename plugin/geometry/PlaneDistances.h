#pragma once

#include "PlaneTypes.h"

#include <cmath>

namespace sorvan::plugin {

// Defined here so that the terrain's inner loops inline them; the arithmetic
// is the same wherever they are used.
inline double Distance2D(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

inline double Distance2DPoints(const Point2D& p, const Point2D& q) {
    return Distance2D(p.x, p.y, q.x, q.y);
}

// Plan distance: z ignored.
inline double PlanDistance3D(const Point3D& p, const Point3D& q) {
    return Distance2D(p.x, p.y, q.x, q.y);
}

inline double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline double Distance3DPoints(const Point3D& p, const Point3D& q) {
    return Distance3D(p.x, p.y, p.z, q.x, q.y, q.z);
}

// Coincidence: the distance is at most t.
inline bool SamePoint2D(const Point2D& p, const Point2D& q, double t) {
    return t >= Distance2DPoints(p, q);
}

inline bool SamePointXY(double x, double y, const Point2D& q, double t) {
    return t >= Distance2D(x, y, q.x, q.y);
}

// As t >= Distance3DPoints(p, q); a square of the distance far from t's square
// decides without the root.
inline bool SamePoint3D(const Point3D& p, const Point3D& q, double t) {
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double dz = q.z - p.z;
    const double square = dx * dx + dy * dy + dz * dz;
    const double tSquare = t * t;
    if (tSquare > 1e-300 && tSquare < 1e300) {
        if (square > 2.0 * tSquare)
            return false;
        if (square < 0.5 * tSquare && t > 0.0)
            return true;
    }
    return t >= std::sqrt(square);
}

// Distance from P to the infinite line through A and B; from P to A when A and B
// coincide.
double DistanceToLine(const Point2D& p, const Point2D& a, const Point2D& b);

} // namespace sorvan::plugin
