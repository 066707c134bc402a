#pragma once

#include "Drawing.h"
#include "PlanOutline.h"

namespace cadhost {

// The plan outline of a main entity of the drawing or of a block definition:
// lines, arcs and polyline segments as drawn, texts as their text box
// (estimated, see TextExtents.h), block references as their block's entities
// placed by the insert and their attributes, meshes and faces by their edges,
// splines by their fit points or control polygon. Object coordinates are
// brought to world coordinates; z is dropped.
PlanOutline entityOutline(const Drawing& drawing, EntityName name);

} // namespace cadhost
