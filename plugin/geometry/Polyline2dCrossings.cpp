/*
 * Finds how points and search segments stand to a polyline: which segment is met or holds a point,
 * and whether a point is inside. IntersectSegment, FindSegmentAt and IsOnBoundary walk the
 * segments in travel order and send straight and curved ones to separate tests, building each arc
 * afresh from its bulge. ContainsPoint works on a flattened copy and counts the crossings of a
 * ray. The polyline itself is not changed, and output points are written only when a call returns
 * 1.
 */
#include "Polyline2d.h"

#include "BulgeArcs.h"
#include "Intersections.h"
#include "PlaneAngles.h"
#include "PlaneDistances.h"
#include "PointPredicates.h"

#include <cmath>

namespace sorvan::plugin {

namespace {

constexpr double kOnLine = 1e-8;
constexpr double kSameCrossing = 1e-7;

bool hasOppositeSigns(double a, double b) {
    return (a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0);
}

// Whether P lies on the line AB (its foot within 1e-7 of P).
bool isOnLine(const Point2D& p, const Point2D& a, const Point2D& b) {
    Point2D foot;
    // The line is unbounded here, so the returned flag is always true and only the foot matters;
    // when A and B coincide, P must lie at A.
    ProjectPointOnLine(p, a, b, kOnLine, false, foot);
    return SamePoint2D(foot, p, kSameCrossing);
}

} // namespace

bool CPolyline2d::segmentHolds(std::size_t index, const Point2D& p) const {
    const Point2D start = at(index);
    const Point2D end = segmentEnd(index);
    if (SamePoint2D(p, start, kOnLine))
        return true;
    Arc arc;
    if (IsArcBulge(vertices[index].bulge) && ArcFromBulge(start, end, vertices[index].bulge, arc))
        return PointOnArc(p, arc, true, kOnLine);
    // An arc whose circle cannot be built is tested as its chord.
    return PointNearSegment(p, start, end, kOnLine);
}

int CPolyline2d::IntersectSegment(const Point2D& p, const Point2D& q, Point2D& crossing) const {
    for (std::size_t k = 0; k < segmentCount(); ++k) {
        // On the closed square (0,0), (4,0), (4,4), (0,4) a segment from (5,2) to (-1,2) gives
        // (0,2), because the closing segment comes first, although (4,2) is nearer to P.
        const std::size_t i = travelSegment(k);
        const Point2D start = at(i);
        const Point2D end = segmentEnd(i);
        Point2D x;
        if (!IsArcBulge(vertices[i].bulge)) {
            if (LineLineIntersect(start, end, p, q, kOnLine, true, x) > 0) {
                crossing = x;
                return 1;
            }
            continue;
        }
        Arc arc;
        Point2D second;
        if (ArcFromBulge(start, end, vertices[i].bulge, arc) &&
            SegmentArcIntersect(p, q, arc, true, x, second) > 0) {
            crossing = x;
            return 1;
        }
    }
    return 0;
}

int EdgeCrossing(const Point2D& a, const Point2D& b, const Point2D& p, const Point2D& q,
                 Point2D& crossing) {
    Point2D x;
    if (LineLineIntersect(a, b, p, q, kOnLine, true, x) > 0) {
        // A crossing at B ends the test without looking at A; the next edge starts at B and is the
        // one to report it.
        if (SamePoint2D(x, b, kSameCrossing))
            return 0;
        crossing = x;
        return 1;
    }
    if (!isOnLine(a, p, q))
        return 0;
    crossing = a;
    return 1;
}

int CPolyline2d::EdgeCrossingAt(int index, const Point2D& p, const Point2D& q,
                                Point2D& crossing) const {
    if (index < 0 || static_cast<std::size_t>(index) >= segmentCount())
        return 0;
    const auto i = static_cast<std::size_t>(index);
    return EdgeCrossing(at(i), segmentEnd(i), p, q, crossing);
}

int CPolyline2d::FindSegmentAt(const Point2D& p, double t, int mode, Point2D& first,
                               Point2D& second) const {
    for (std::size_t k = 0; k < segmentCount(); ++k) {
        const std::size_t i = travelSegment(k);
        const Point2D start = at(i);
        const Point2D end = segmentEnd(i);
        if (SamePoint2D(start, end, kOnLine))
            continue;
        // The start point counts within 1e-8 even when t is smaller.
        const bool onStart = SamePoint2D(p, start, kOnLine);
        if (mode == 0 && !IsArcBulge(vertices[i].bulge)) {
            if (onStart || PointNearSegment(p, start, end, t)) {
                first = start;
                second = end;
                return 1;
            }
            continue;
        }
        Arc arc;
        if (mode == 1 && IsArcBulge(vertices[i].bulge) &&
            ArcFromBulge(start, end, vertices[i].bulge, arc) &&
            (onStart || PointOnArc(p, arc, true, t))) {
            const double direction = Angle2DPoints(arc.centre, p);
            // P is moved along its radius: for centre (0,0), radius 5 and P (5.001,0) the outputs
            // are (5,0) and (0,0).
            first = {arc.centre.x + arc.radius * std::cos(direction),
                     arc.centre.y + arc.radius * std::sin(direction)};
            second = arc.centre;
            return 1;
        }
    }
    return 0;
}

int CPolyline2d::IsOnBoundary(const Point2D& p) const {
    for (std::size_t k = 0; k < segmentCount(); ++k)
        if (segmentHolds(travelSegment(k), p))
            return 1;
    return 0;
}

std::int16_t CPolyline2d::ContainsPoint(const Point2D& p, double t) const {
    CPolyline2d ring;
    ring.CopyFrom(*this);
    ring.FlattenArcs();
    const std::size_t n = ring.vertices.size();
    if (!ring.isClosed() || n < 3)
        return -1;
    if (ring.IsOnBoundary(p))
        return 0;
    const double y0 = p.y;
    const auto onRay = [&](std::size_t index) { return std::fabs(ring.at(index).y - y0) <= t; };
    int crossings = 0;
    for (std::size_t c = 0, b = n - 1; c < n; b = c, ++c) {
        const Point2D prev = ring.at(b);
        const Point2D cur = ring.at(c);
        if (SamePoint2D(p, prev, kOnLine))
            return 0;
        // With t not negative, a product above it means that the ends lie on opposite sides of P's
        // height, so the divisor below is not zero. For P (1,1) and the edge (4,0) to (4,4) the
        // product is 3 and x is 4, a crossing to the right of P.
        if ((y0 - cur.y) * (prev.y - y0) > t) {
            const double x = prev.x + (y0 - prev.y) * (cur.x - prev.x) / (cur.y - prev.y);
            if (std::fabs(x - p.x) <= 1000.0 * t)
                return 0;
            if (p.x < x)
                ++crossings;
        } else if (onRay(c) && !onRay(b)) {
            // For a vertex exactly at P's height the product above is zero on both of its edges.
            // Only the edge arriving from off the ray is taken here, so the vertex counts once at
            // most.
            if (cur.x <= p.x)
                continue;
            // The ray meets a vertex: it crosses when the ring goes on to the
            // other side, and only touches it otherwise.
            for (std::size_t k = (c + 1) % n; k != c; k = (k + 1) % n) {
                if (onRay(k))
                    continue;
                // With P at height 0, a ring that comes from -1 and goes on to 1 crosses once; one
                // that returns to -1 adds nothing.
                if (hasOppositeSigns(prev.y - y0, ring.at(k).y - y0))
                    ++crossings;
                break;
            }
        } else if (onRay(c) && onRay(b)) {
            if (std::fmin(prev.x, cur.x) <= p.x && p.x <= std::fmax(prev.x, cur.x))
                return 0;
        }
    }
    // Each crossing switches between outside and inside, so an odd count means inside.
    return crossings % 2 == 1 ? 1 : -1;
}

int FirstCrossingBeforeLast(const Point2D& p, const Point2D& q, CPolyline2d polyline,
                            Point2D& crossing) {
    const std::size_t n = polyline.vertices.size();
    // With four vertices i takes 0 and 1, so the segment from vertex 2 to vertex 3 is left out, as
    // is a closing one. Below three vertices nothing is tested.
    for (std::size_t i = 0; i + 2 < n; ++i) {
        if (IsArcBulge(polyline.vertices[i].bulge))
            continue;
        const Point2D a{polyline.vertices[i].x, polyline.vertices[i].y};
        const Point2D b{polyline.vertices[i + 1].x, polyline.vertices[i + 1].y};
        Point2D x;
        if (LineLineIntersect(p, q, a, b, kOnLine, true, x) > 0) {
            if (SamePoint2D(x, q, kSameCrossing))
                continue;
            crossing = x;
            return 1;
        }
        if (isOnLine(p, a, b)) {
            crossing = p;
            return 1;
        }
    }
    return 0;
}

} // namespace sorvan::plugin
