// Polylines through the survey points of BoxList: along a segment, or
// chained from point to nearest point. They give -1 when a builder failed.
#pragma once

#include "PlaneTypes.h"

#include <string_view>

namespace sorvan::plugin {

// A polyline through the BoxList points in the band of halfWidth along the
// segment (ends widened by PointTolerance), in order along it: 1 when drawn,
// 0 with fewer than two points, -1 when a builder failed. With measure 1 the
// reference point gives the distances across to the first and last points and
// the index of the point it lies on (-1 none; with as3D its Z becomes the
// reference's z).
int DrawPointsAlongSegment(Point3D start, Point3D end, double halfWidth, std::u16string_view layer,
                           int as3D, int measure, Point3D& reference, int& index,
                           double& startDistance, double& endDistance);
// A polyline from first through second on to the nearest BoxList point within
// maxDistance and inside the window about the direction of travel, again and
// again. No point is taken twice; reaching the first point again closes the
// polyline. With snap3D the given points snap to survey points first and the
// polyline is 3-D. 1 when drawn, 0 for fewer than two points, -1 when a
// builder failed.
int ChainPointsToPolyline(Point3D& first, Point3D& second, double maxDistance, double window,
                          std::u16string_view layer, std::u16string_view linetype, int snap3D);

} // namespace sorvan::plugin
