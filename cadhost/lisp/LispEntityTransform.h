// Moving, rotating and scaling entities of the drawing as the MOVE, ROTATE
// and SCALE commands do: points are mapped, angles turned, sizes (heights,
// radii, widths, insert scales) scaled. Entities are taken to lie in the
// world plane (extrusion 0,0,1); rotation is about the z axis.
#pragma once

#include "Drawing.h"
#include "Geometry.h"

#include <string>

namespace cadhost::lisp {

// p -> base + scale * R(angle) * (p - base) + offset
struct Similarity {
    cadhost::Point3 base;
    double angle = 0;
    double scale = 1;
    cadhost::Point3 offset;

    cadhost::Point3 apply(const cadhost::Point3& p) const;
    // For direction vectors: rotated and scaled, not moved.
    cadhost::Point3 applyToVector(const cadhost::Point3& v) const;
};

// Transforms a main entity and its sub-entities (vertices, attributes).
// Returns an error text, empty on success.
std::string transformEntity(cadhost::Drawing& drawing, cadhost::EntityName name,
                            const Similarity& t);

} // namespace cadhost::lisp
