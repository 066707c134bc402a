// Loaders of a polyline-like entity of the drawing into the plug-in's own
// geometry. Each selects the entity, reads it and releases it before it
// returns; failure shows only in the result (0).
#pragma once

#include "CadSdk.h"

namespace sorvan::plugin {

class CAlignment;
class CPolyline2d;

// Adds the plan vertices of a POLYLINE or LWPOLYLINE to the polyline (the
// caller passes an empty one); a spline- or curve-fit POLYLINE gives its
// fitted vertices only. Entities with an object coordinate system are not
// loaded. 1 when more than one vertex remains after removing repeats.
int LoadPolyline2dFromEntity(const SdkName name, CPolyline2d& polyline);

// Loads a plain or 3-D POLYLINE, an LWPOLYLINE or a LINE into the alignment
// in world coordinates (arcs of an entity with an object coordinate system
// become chords). A plain polyline lies at its elevation. With readProperties
// the layer, linetype, linetype scale, linetype generation and colour are
// taken; with matchPoints the vertices are matched with the module's survey
// points. Leaves the registered application "SORVAN". 1 when the alignment
// has more than one vertex.
int LoadAlignmentFromEntity(const SdkName name, int matchPoints, int onlyWhenFlat,
                            int readProperties, int withObjects, CAlignment& alignment);

} // namespace sorvan::plugin
