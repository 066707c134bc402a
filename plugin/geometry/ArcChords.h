#pragma once

#include "BulgeArcs.h"
#include "PlaneTypes.h"

#include <cmath>
#include <vector>

namespace sorvan::plugin {

// The point of the arc's circle in a direction from its centre.
inline Point2D ArcPointAt(const Arc& arc, double angle) {
    return {arc.centre.x + arc.radius * std::cos(angle),
            arc.centre.y + arc.radius * std::sin(angle)};
}

// The most chords an arc is cut into: arcs of a radius so large that their
// chords would run into millions are cut into this many.
inline constexpr int kMostChordsPerArc = 100000;

// How many chords of equal angle stand for the arc: each arc-chord segment has
// the area 0.001 (a twelfth of a half turn when that cannot be found), at most
// kMostChordsPerArc; 0 for a tiny arc or one that is not a number.
inline int ArcChordCount(const Arc& arc) {
    const double chords = std::fabs(arc.sweep / ArcChordStep(arc.radius, 0.001, kPi / 12.0));
    if (!(chords >= 1.0))
        return 0;
    return chords < kMostChordsPerArc ? static_cast<int>(chords) : kMostChordsPerArc;
}

// The points where the chords of the segment a -> b with that bulge meet,
// between its ends; none for a straight segment, a plan chord not above 1e-6 or
// an arc of a single chord.
std::vector<Point2D> ArcInteriorPoints(const Point2D& a, const Point2D& b, double bulge);

} // namespace sorvan::plugin
