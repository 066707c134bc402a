// Object coordinate systems (OCS): the axes an entity's normal gives by the
// arbitrary axis rule, and points moved between world coordinates (WCS), the
// current entity's OCS, the OCS of any normal and the user coordinate system.
#pragma once

#include "PlaneTypes.h"

namespace sorvan::plugin {

Point3D CrossProduct(const Point3D& a, const Point3D& b);
// The matrix whose columns are the axes x, y, z times p: a point of that
// system in world coordinates.
Point3D MultiplyAxes(const Point3D& x, const Point3D& y, const Point3D& z, const Point3D& p);
// The transposed matrix (rows x, y, z) times p: a world point in the system of
// those (orthonormal) axes.
Point3D MultiplyAxesTransposed(const Point3D& x, const Point3D& y, const Point3D& z,
                               const Point3D& p);

// The axes of an object coordinate system from its normal by the arbitrary
// axis rule; false (world axes) when a vector is shorter than 1e-10.
bool OcsAxesFromNormal(const Point3D& normal, Point3D& x, Point3D& y, Point3D& z);

// With the current entity's axes (the world's when it has no OCS).
Point3D WcsToOcs(const Point3D& p);
Point3D OcsToWcs(const Point3D& p);
// With the axes of a normal; a normal too short for axes is the world's.
Point3D WcsToOcsByNormal(const Point3D& p, const Point3D& normal);
Point3D OcsToWcsByNormal(const Point3D& p, const Point3D& normal);

// A point of the user coordinate system in world coordinates, by the host;
// 1 when the host moved it, else 0 and out is p.
int UcsToWcs(const Point3D& p, Point3D& out);

} // namespace sorvan::plugin
