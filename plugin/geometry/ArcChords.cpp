/*
 * Cuts the arc of a bulge segment at equal angles and returns the inner points alone: four chords
 * give the points at 1/4, 1/2 and 3/4 of the sweep, and the caller already has the ends.
 */
#include "ArcChords.h"

#include "PlaneDistances.h"

namespace sorvan::plugin {

namespace {

constexpr double kShortestChord = 1e-6;

} // namespace

std::vector<Point2D> ArcInteriorPoints(const Point2D& a, const Point2D& b, double bulge) {
    std::vector<Point2D> points;
    Arc arc;
    if (Distance2DPoints(a, b) <= kShortestChord || !ArcFromBulge(a, b, bulge, arc))
        return points;
    const int chords = ArcChordCount(arc);
    for (int k = 1; k < chords; ++k)
        points.push_back(ArcPointAt(arc, arc.start + k * arc.sweep / chords));
    return points;
}

} // namespace sorvan::plugin
