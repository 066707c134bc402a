#pragma once

#include "BulgeArcs.h"
#include "PlaneTypes.h"

#include <cmath>

namespace plugin {

// The point of the arc's circle in a direction from its centre.
inline Point2D ArcPointAt(const Arc& arc, double angle) {
    return {arc.centre.x + arc.radius * std::cos(angle),
            arc.centre.y + arc.radius * std::sin(angle)};
}

// How many chords of equal angle stand for the arc: each arc-chord segment has
// the area 0.001 (a twelfth of a half turn when that cannot be found); may be 0
// for a tiny arc.
inline int ArcChordCount(const Arc& arc) {
    return static_cast<int>(std::fabs(arc.sweep / ArcChordStep(arc.radius, 0.001, kPi / 12.0)));
}

} // namespace plugin
