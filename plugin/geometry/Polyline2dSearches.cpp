/*
 * Answers questions about points, tags and straightness without changing the polyline. Searches
 * for a place return an index or -1, while yes-or-no questions return 1 or 0. ProjectPoint finds
 * the nearest straight segment, NearestVertexOrSegment adds the vertices to that, and
 * SideOfNearestSegment builds on its answer. The tag searches look for an exact tag, in some cases
 * together with a position.
 */
#include "Polyline2d.h"

#include "BulgeArcs.h"
#include "PlaneAngles.h"
#include "PlaneDistances.h"
#include "PointPredicates.h"
#include "VertexTolerances.h"

#include <cmath>
#include <limits>
#include <vector>

namespace sorvan::plugin {

namespace {

constexpr double kOnLine = 1e-8;
// How far from vertex i the way towards vertex j is tested for lying inside.
constexpr double kInsideProbe = 0.03;

} // namespace

// Returns 1 when p is left of the nearest segment or on it, and 0 on the right or when there is no
// segment.
int CPolyline2d::SideOfNearestSegment(const Point2D& p) const {
    int i = NearestVertexOrSegment(p);
    if (i < 0 || vertices.size() < 2)
        return 0;
    // The last vertex of an open polyline starts no segment, so the one that ends there is used.
    if (!isClosed() && static_cast<std::size_t>(i) + 1 == vertices.size())
        --i;
    const auto start = static_cast<std::size_t>(i);
    return IsLeftOrOn(p, at(start), segmentEnd(start)) ? 1 : 0;
}

// Returns the start index of the straight segment nearest to p and skips arcs. On -1 foot is left
// as it was.
int CPolyline2d::ProjectPoint(const Point2D& p, int extend, double t, Point2D& foot) const {
    const std::size_t n = vertices.size();
    int nearest = -1;
    double best = 0.0;
    for (std::size_t i = 0; i < segmentCount(); ++i) {
        if (IsArcBulge(vertices[i].bulge))
            continue;
        const Point2D start = at(i);
        const Point2D end = segmentEnd(i);
        const bool first = i == 0;
        const bool last = i + 2 == n;
        Point2D f;
        bool accepted = false;
        // With extend 1 the first and last segments of an open polyline also reach past their free
        // ends, so the foot may lie off the segment.
        if (!isClosed() && extend == 1 && (first || last)) {
            ProjectPointOnLine(p, start, end, kOnLine, false, f);
            const double h = Distance2DPoints(start, end);
            const double l = Distance2DPoints(f, start);
            const double m = Distance2DPoints(f, end);
            // The foot is between the ends when l + m matches h. On a first segment 10 long, a
            // foot 3 before the start has l = 3 and m = 13 and is accepted; one 3 past the end has
            // l = 13 and m = 3 and is not.
            accepted = m + l <= h + t || (first ? l <= m : l >= m);
        } else {
            accepted = ProjectPointOnLine(p, start, end, kOnLine, true, f);
        }
        if (!accepted)
            continue;
        const double distance = Distance2DPoints(p, f);
        if (nearest < 0 || distance < best) {
            nearest = static_cast<int>(i);
            best = distance;
            foot = f;
        }
    }
    return nearest;
}

// The index names either a vertex or the segment that starts there, and the caller is not told
// which. Since ProjectPoint skips arcs, an arc is judged by its end vertices.
int CPolyline2d::NearestVertexOrSegment(const Point2D& p) const {
    if (vertices.empty())
        return -1;
    Point2D foot;
    int nearest = ProjectPoint(p, 0, kOnLine, foot);
    double best = nearest < 0 ? std::numeric_limits<float>::max() : Distance2DPoints(p, foot);
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        const double distance = Distance2DPoints(p, at(k));
        // The comparison is strict, so a foot that falls on a vertex keeps the index of its
        // segment.
        if (distance < best) {
            nearest = static_cast<int>(k);
            best = distance;
        }
    }
    return nearest;
}

// Finds the vertex nearest to p among those on the line a-b. A positive minimumDistance keeps out
// a vertex at p itself, and vertex is left alone when the result is 0.
int CPolyline2d::NearestVertexOnSegment(const Point2D& p, const Point2D& a, const Point2D& b,
                                        double minimumDistance, Point2D& vertex) const {
    int found = 0;
    double best = 0.0;
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        const double distance = Distance2DPoints(p, at(k));
        if (!PointNearSegment(at(k), a, b, kOnLine) || distance < minimumDistance)
            continue;
        if (found == 0 || distance < best) {
            found = 1;
            best = distance;
            vertex = at(k);
        }
    }
    return found;
}

int CPolyline2d::FindVertex(const Point2D& p) const {
    for (std::size_t k = 0; k < vertices.size(); ++k)
        if (SamePoint2D(at(k), p, kSameVertex))
            return static_cast<int>(k);
    return -1;
}

int CPolyline2d::FindVertexWithTag(const Point2D& p, std::int32_t tag) const {
    return FindVertexForward(p, 0, tag);
}

int CPolyline2d::FindVertexForward(const Point2D& p, int start, std::int32_t tag) const {
    if (start < 0)
        return -1;
    for (auto k = static_cast<std::size_t>(start); k < vertices.size(); ++k)
        if (vertices[k].tag == tag && SamePoint2D(at(k), p, kSameVertex))
            return static_cast<int>(k);
    return -1;
}

// Looks from start down to 0. A negative start finds nothing, and one past the last vertex is
// refused before it can be used as an index.
int CPolyline2d::FindVertexBackward(const Point2D& p, int start, std::int32_t tag) const {
    if (start >= static_cast<int>(vertices.size()))
        return -1;
    // k is signed because it has to fall below 0 to end the loop.
    for (int k = start; k >= 0; --k)
        if (vertices[static_cast<std::size_t>(k)].tag == tag &&
            SamePoint2D(at(static_cast<std::size_t>(k)), p, kSameVertex))
            return k;
    return -1;
}

// Looks for a tag from j on, in the direction of step, provided the way from i towards j does not
// leave at once the area of other. It stops at either end of the list without wrapping, even on a
// closed polyline: with six vertices, j = 4 and step 1 it looks at 4 and 5.
int CPolyline2d::findTagInside(int i, int j, std::int32_t tag, const CPolyline2d& other,
                               int step) const {
    const int n = static_cast<int>(vertices.size());
    if (i < 0 || i >= n || j < 0 || j >= n)
        return -1;
    // With i equal to j there is no direction to probe, so the test is left out.
    if (i != j) {
        const Point2D from = at(static_cast<std::size_t>(i));
        const double direction = Angle2DPoints(from, at(static_cast<std::size_t>(j)));
        const Point2D probe{PolarOffsetX(from.x, direction, kInsideProbe),
                            PolarOffsetY(from.y, direction, kInsideProbe)};
        if (other.ContainsPoint(probe, kOnLine) == -1)
            return -1;
    }
    for (int k = j; k >= 0 && k < n; k += step)
        if (vertices[static_cast<std::size_t>(k)].tag == tag)
            return k;
    return -1;
}

int CPolyline2d::FindTagForwardInside(int i, int j, std::int32_t tag,
                                      const CPolyline2d& other) const {
    return findTagInside(i, j, tag, other, 1);
}

int CPolyline2d::FindTagBackwardInside(int i, int j, std::int32_t tag,
                                       const CPolyline2d& other) const {
    return findTagInside(i, j, tag, other, -1);
}

int CPolyline2d::IsStraight(double t) const {
    const std::size_t n = vertices.size();
    if (n < 2)
        return 0;
    if (n == 2)
        return 1;
    const Point2D origin = at(0);
    std::size_t e = n - 1;
    // Vertices at the end that fall back on the first give no direction, so the line is aimed at
    // the last vertex away from it. If even vertex 1 coincides, the answer is 0.
    while (e > 1 && SamePoint2D(at(e), origin, kSameVertex))
        --e;
    const Point2D far = at(e);
    if (SamePoint2D(far, origin, kSameVertex))
        return 0;
    // ComputeExtents writes to its object, so a copy is measured here.
    CPolyline2d measured;
    measured.CopyFrom(*this);
    measured.ComputeExtents();
    // The test line is drawn out by twice the diagonal at both ends, because a vertex may lie
    // beyond far. For x values 0, 10, 6 on one level, h is 20 and the line runs from -20 to 26,
    // which takes in 10.
    const double h = 2.0 * Distance2D(measured.minX, measured.minY, measured.maxX, measured.maxY);
    const double forward = Angle2DPoints(origin, far);
    const double backward = Angle2DPoints(far, origin);
    const Point2D a{PolarOffsetX(origin.x, backward, h), PolarOffsetY(origin.y, backward, h)};
    const Point2D b{PolarOffsetX(far.x, forward, h), PolarOffsetY(far.y, forward, h)};
    for (std::size_t k = 1; k < n; ++k)
        if (!PointNearSegment(at(k), a, b, t))
            return 0;
    return 1;
}

// Tells whether the polyline runs over itself along a-b. It gathers the straight segments lying on
// that line and checks the others against the longest.
int CPolyline2d::HasOverlapOnLine(const Point2D& a, const Point2D& b) const {
    struct Piece {
        Point2D start;
        Point2D end;
    };
    std::vector<Piece> pieces;
    std::size_t longest = 0;
    double longestLength = 0.0;
    for (std::size_t k = 0; k < segmentCount(); ++k) {
        const std::size_t i = travelSegment(k);
        const Piece piece{at(i), segmentEnd(i)};
        if (IsArcBulge(vertices[i].bulge) || !PointNearSegment(piece.start, a, b, kOnLine) ||
            !PointNearSegment(piece.end, a, b, kOnLine))
            continue;
        const double length = Distance2DPoints(piece.start, piece.end);
        if (pieces.empty() || length > longestLength) {
            // The size before the push is the index this piece is about to get.
            longest = pieces.size();
            longestLength = length;
        }
        pieces.push_back(piece);
    }
    if (pieces.size() < 2)
        return 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (k == longest)
            continue;
        const Point2D middle{(pieces[k].start.x + pieces[k].end.x) / 2.0,
                             (pieces[k].start.y + pieces[k].end.y) / 2.0};
        // Testing the middle lets pieces that just touch pass: against 0 to 10, a piece from 4 to
        // 6 has its middle at 5 and overlaps, while one from 10 to 14 has it at 12 and does not.
        if (PointNearSegment(middle, pieces[longest].start, pieces[longest].end, kOnLine))
            return 1;
    }
    return 0;
}

} // namespace sorvan::plugin
