/*
 * Measures the polyline and thins out its vertices. Segment i runs from vertex i to the next one
 * and takes its bulge from vertex i, where a bulge is the tangent of a quarter of the arc's sweep.
 * The measuring methods overwrite their fields from the vertices as they stand at the call.
 * Simplify first removes repeated vertices and then merges neighbouring segments through mergeAt,
 * while FlattenArcs rebuilds the list with points along each arc.
 */
#include "Polyline2d.h"

#include "ArcChords.h"
#include "ArcRange.h"
#include "BulgeArcs.h"
#include "PlaneAngles.h"
#include "PlaneDistances.h"
#include "PlaneScalars.h"
#include "PointPredicates.h"
#include "PolylineChains.h"
#include "VertexTolerances.h"

#include <cmath>

namespace sorvan::plugin {

namespace {

constexpr double kShortestChord = 1e-6;

} // namespace

void CPolyline2d::ExtendExtents(const Point2D& point) {
    minX = SmallerOf(minX, point.x);
    minY = SmallerOf(minY, point.y);
    maxX = LargerOf(maxX, point.x);
    maxY = LargerOf(maxY, point.y);
}

void CPolyline2d::ComputeExtents() {
    const std::size_t n = vertices.size();
    if (n == 0)
        return;
    // A closed polyline's walk starts at its last vertex, so that the closing
    // segment is covered.
    std::size_t from = isClosed() ? n - 1 : 0;
    minX = maxX = vertices[from].x;
    minY = maxY = vertices[from].y;
    // With four vertices a closed polyline is walked 3-0, 0-1, 1-2, 2-3, an open one from 0-1 on.
    for (std::size_t to = isClosed() ? 0 : 1; to < n; from = to, ++to) {
        ExtendExtents(at(to));
        Arc arc;
        if (!IsArcBulge(vertices[from].bulge) ||
            !ArcFromBulge(at(from), at(to), vertices[from].bulge, arc))
            continue;
        // Between its ends an arc can reach its greatest or least x or y just at these four
        // directions from its centre, so no other points need testing.
        for (const double quadrant : {0.0, kPi / 2.0, kPi, 3.0 * kPi / 2.0})
            if (DirectionOnArc(arc, quadrant))
                ExtendExtents(ArcPointAt(arc, quadrant));
    }
    centreX = MeanOf(minX, maxX);
    centreY = MeanOf(minY, maxY);
}

void CPolyline2d::ComputeLength() {
    length = 0.0;
    for (std::size_t i = 0; i < segmentCount(); ++i) {
        const Point2D a = at(i);
        const Point2D b = segmentEnd(i);
        const double chord = Distance2DPoints(a, b);
        const double bulge = vertices[i].bulge;
        if (!IsArcBulge(bulge)) {
            length += chord;
            continue;
        }
        // With a chord near zero the rise s is near zero too, and the radius below would divide by
        // it.
        if (chord <= kShortestChord)
            continue;
        const double c = chord / 2.0;
        const double s = std::fabs(c * bulge);
        // c is half the chord and s the rise of the arc above it. Chord 2 and bulge 1 give c = 1,
        // s = 1 and radius 1; the half angle is then a quarter turn and the length pi.
        const double radius = (s * s + c * c) / (2.0 * s);
        // Beyond a half circle radius - s turns negative, which takes the half angle past a
        // quarter turn as it should.
        length += radius * 2.0 * Angle2D(0.0, 0.0, radius - s, c);
    }
}

void CPolyline2d::ComputeArea() {
    area = 0.0;
    const std::size_t n = vertices.size();
    if (n < 2)
        return;
    // Twice the signed area of the straight ring, negative counter-clockwise.
    double ring = 0.0;
    // The unit square taken counter-clockwise sums to -2, and halving makes it -1. The last vertex
    // is joined to the first even when the polyline is open.
    for (std::size_t i = 0; i < n; ++i)
        ring += (vertices[i].x - vertices[(i + n - 2) % n].x) * vertices[(i + n - 1) % n].y;
    ring /= 2.0;
    double sum = std::fabs(ring);
    for (std::size_t i = 0; i < n; ++i) {
        const Point2D a = at(i);
        const Point2D b = at((i + 1) % n);
        Arc arc;
        if (!IsArcBulge(vertices[i].bulge) || !ArcFromBulge(a, b, vertices[i].bulge, arc))
            continue;
        // An arc bulging into the ring takes area away, one bulging out adds it.
        const bool left = IsLeftOf(ArcPointAt(arc, arc.start + arc.sweep / 2.0), a, b);
        const double segment = CircularSegmentArea(arc.radius, std::fabs(arc.sweep));
        // The inside of a counter-clockwise ring is on the left of each segment, that of a
        // clockwise one on the right. An arc whose middle lies on the inside is subtracted.
        sum += (ring < 0.0) == left ? -segment : segment;
    }
    // A circle made of two half arcs has a ring of 0 and is treated as clockwise, so both halves
    // may have been subtracted.
    area = std::fabs(sum);
}

void CPolyline2d::RemoveDuplicateVertices(double t) {
    RemoveCoincidentVertices(vertices, isClosed(),
                             [t](const CPolyVertex2d& a, const CPolyVertex2d& b) {
                                 return SamePointXY(a.x, a.y, {b.x, b.y}, t);
                             });
    syncCount();
}

// Drops vertex c when b-c and c-g form one straight line or one arc, and gives b the bulge of the
// joined segment. Returns false and changes nothing otherwise.
bool CPolyline2d::mergeAt(std::size_t b, std::size_t c, std::size_t g, double t) {
    const double e = vertices[b].bulge;
    const double d = vertices[c].bulge;
    const Point2D pb = at(b);
    const Point2D pc = at(c);
    const Point2D pg = at(g);
    double merged = 0.0;
    if (!IsArcBulge(e) && !IsArcBulge(d)) {
        // The distance alone would also accept a spike that folds back on itself, so the two
        // directions must agree as well.
        if (!(DistanceToLine(pc, pb, pg) < t) ||
            !RealEqual(Angle2DPoints(pb, pc), Angle2DPoints(pc, pg), 100.0 * t))
            return false;
    } else if (IsArcBulge(e) && IsArcBulge(d)) {
        // Arcs turning opposite ways retrace the circle and never merge.
        Arc first;
        Arc second;
        if ((e < 0.0) != (d < 0.0) || !ArcFromBulge(pb, pc, e, first) ||
            !ArcFromBulge(pc, pg, d, second) || !RealEqual(first.radius, second.radius, t) ||
            !RealEqual(NormalizeAngle(first.start + first.sweep), second.start, 100.0 * t) ||
            !SamePoint2D(first.centre, second.centre, t))
            return false;
        merged = BulgeFromThreePoints(pb, pg, pc);
    } else {
        return false;
    }
    // The bulge is stored before the erase: when c is 0, b is the last vertex, and its index is
    // past the end afterwards.
    vertices[b].bulge = merged;
    vertices.erase(vertices.begin() + static_cast<std::ptrdiff_t>(c));
    return true;
}

void CPolyline2d::Simplify(double t) {
    RemoveDuplicateVertices(kSameVertex);
    bool merged = true;
    while (merged && vertices.size() > 2) {
        merged = false;
        const std::size_t n = vertices.size();
        // The middle vertex of each triple; a closed polyline starts with its
        // last vertex as the middle one.
        const std::size_t first = isClosed() ? 0 : 1;
        const std::size_t last = isClosed() ? n : n - 1;
        // One merge ends the pass, because the erase makes n and the indexes out of date. Each
        // pass that merges removes a vertex, so the outer loop ends.
        for (std::size_t k = first; k < last && !merged; ++k) {
            const std::size_t c = isClosed() ? (k + n - 1) % n : k;
            merged = mergeAt((c + n - 1) % n, c, (c + 1) % n, t);
        }
    }
    syncCount();
}

void CPolyline2d::FlattenArcs() {
    const std::size_t n = vertices.size();
    if (n < 2 || hasArcs != 1)
        return;
    // The points are gathered in full first, since the rebuild below replaces the vertices this
    // loop reads.
    std::vector<Point2D> points;
    for (std::size_t i = 0; i < n; ++i) {
        points.push_back(at(i));
        // The last vertex of an open polyline starts no segment, so its bulge is ignored.
        if (!IsArcBulge(vertices[i].bulge) || (i + 1 == n && !isClosed()))
            continue;
        for (const Point2D& p : ArcInteriorPoints(at(i), at((i + 1) % n), vertices[i].bulge))
            points.push_back(p);
    }
    emptyLists();
    for (const Point2D& p : points)
        AddVertex(p.x, p.y, 0.0, 0.0, 0);
}

} // namespace sorvan::plugin
