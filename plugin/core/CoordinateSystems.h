// Object coordinate systems (OCS): the axes an entity's normal gives by the
// arbitrary axis rule, and points moved between world coordinates (WCS), the
// current entity's OCS, the OCS of any normal and the user coordinate system.
#pragma once

#include "PlaneTypes.h"

namespace sorvan::plugin {

::plugin::Point3D CrossProduct(const ::plugin::Point3D& a, const ::plugin::Point3D& b);
// The matrix whose columns are the axes x, y, z times p: a point of that
// system in world coordinates.
::plugin::Point3D MultiplyAxes(const ::plugin::Point3D& x, const ::plugin::Point3D& y,
                               const ::plugin::Point3D& z, const ::plugin::Point3D& p);
// The transposed matrix (rows x, y, z) times p: a world point in the system of
// those (orthonormal) axes.
::plugin::Point3D MultiplyAxesTransposed(const ::plugin::Point3D& x, const ::plugin::Point3D& y,
                                         const ::plugin::Point3D& z, const ::plugin::Point3D& p);

// The axes of an object coordinate system from its normal by the arbitrary
// axis rule; false (world axes) when a vector is shorter than 1e-10.
bool OcsAxesFromNormal(const ::plugin::Point3D& normal, ::plugin::Point3D& x, ::plugin::Point3D& y,
                       ::plugin::Point3D& z);

// With the current entity's axes (the world's when it has no OCS).
::plugin::Point3D WcsToOcs(const ::plugin::Point3D& p);
::plugin::Point3D OcsToWcs(const ::plugin::Point3D& p);
// With the axes of a normal; a normal too short for axes is the world's.
::plugin::Point3D WcsToOcsByNormal(const ::plugin::Point3D& p, const ::plugin::Point3D& normal);
::plugin::Point3D OcsToWcsByNormal(const ::plugin::Point3D& p, const ::plugin::Point3D& normal);

// A point of the user coordinate system in world coordinates, by the host;
// 1 when the host moved it, else 0 and out is p.
int UcsToWcs(const ::plugin::Point3D& p, ::plugin::Point3D& out);

} // namespace sorvan::plugin
