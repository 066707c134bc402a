/*
 * Hands the polyline to an EntityBuilder, either as one lightweight polyline entity that keeps its
 * bulges or as highlighted vectors with arcs broken into chords. Neither way changes the polyline.
 * An entity is opened, given its vertices in order and then ended.
 */
#include "Polyline2d.h"

#include "ArcChords.h"
#include "BulgeArcs.h"
#include "EntityBuilder.h"
#include "PlaneDistances.h"
#include "VertexTolerances.h"

#include <algorithm>
#include <cmath>

namespace sorvan::plugin {

void CPolyline2d::Draw(EntityBuilder& drawing) const {
    std::size_t drawn = vertices.size();
    if (drawn < 2)
        return;
    // A closed polyline does not repeat its first vertex at its end.
    if (isClosed() && SamePoint2D(at(drawn - 1), at(0), kEndsMeet))
        --drawn;
    // Two coinciding vertices of a closed polyline count as one here, too few to draw.
    if (drawn < 2)
        return;
    drawing.BeginLwPolyline(static_cast<int>(drawn), layer, linetype, linetypeScale, colour,
                            elevation, constantWidth, thickness, plinegen, closed);
    for (std::size_t i = 0; i < drawn; ++i)
        drawing.AddLwPolylineVertex(vertices[i].x, vertices[i].y, vertices[i].bulge, constantWidth);
    drawing.EndLwPolyline();
}

void CPolyline2d::DrawTemporary(EntityBuilder& drawing, int highlight) const {
    for (std::size_t i = 0; i < segmentCount(); ++i) {
        const Point2D a = at(i);
        const Point2D b = segmentEnd(i);
        Arc arc;
        if (std::fabs(vertices[i].bulge) <= kStraightBulge ||
            !ArcFromBulge(a, b, vertices[i].bulge, arc)) {
            drawing.GrDrawVector(a.x, a.y, b.x, b.y, colour, highlight);
            continue;
        }
        const int chords = std::max(1, ArcChordCount(arc));
        Point2D from = a;
        for (int k = 1; k <= chords; ++k) {
            // The last chord ends on b itself, so rounding in the arc points leaves no gap before
            // the next segment.
            const Point2D to =
                k == chords ? b : ArcPointAt(arc, arc.start + k * arc.sweep / chords);
            drawing.GrDrawVector(from.x, from.y, to.x, to.y, colour, highlight);
            from = to;
        }
    }
}

} // namespace sorvan::plugin
