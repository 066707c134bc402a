// Boxes around texts: the corners of a text's box and the frame drawn
// around the last text of the drawing.
#pragma once

#include "CadSdk.h"
#include "PlaneTypes.h"

namespace sorvan::plugin {

// The corners of a TEXT or ATTDEF (the host's text box turned by its
// rotation about its insertion point) or of an MTEXT (its extents about its
// insertion point by its attachment, along its direction), counter-clockwise
// from the lower left. 0 for any other entity or when the host gives no box.
int TextBoxCorners(const SdkName entity, Point2D corners[4]);
// A closed LWPOLYLINE of that width around the last entity's text box,
// widened by the margin on every side and along the text to at least the
// minimum length, on the entity's layer and colour. Rounded frames have
// quarter arcs of the margin's radius at their corners (eight vertices) and
// carry the sibling product's value 2, whose application the drawing must
// have registered.
void FrameLastEntity(int rounded, double margin, double width, double minimumLength);

} // namespace sorvan::plugin
