#pragma once

#include "Drawing.h"

namespace cadhost::test {

// A drawing made through entity lists that holds every entity kind, table and
// block form the host keeps: layers with their states, a linetype, a text
// style, a registered application with extended data, LINE, POINT, CIRCLE,
// ARC, TEXT, a long MTEXT, LWPOLYLINE with bulges and widths, 2-D and 3-D
// POLYLINE, polyface and polygon meshes, 3DFACE, SPLINE, a block with an
// attribute definition inserted with attributes, and an anonymous block.
Drawing drawingWithEveryKind();

} // namespace cadhost::test
