// The box a line-work entity spans in world coordinates: a LINE, an
// LWPOLYLINE or a plain or 3-D POLYLINE, its vertices and the points of its
// arcs that lie furthest out in plan. A 2-D polyline's vertices lie at its
// elevation; vertices that repeat their predecessor count once.
#pragma once

#include "CadSdk.h"
#include "PlaneTypes.h"

namespace sorvan::plugin {

// 1, with the box's corners, when the entity is one of those and has more
// than one distinct vertex; 0 otherwise. Reads the entity as the current
// one and releases it.
int ComputeEntityExtents(const SdkName name, ::plugin::Point3D& minimum,
                         ::plugin::Point3D& maximum);

} // namespace sorvan::plugin
