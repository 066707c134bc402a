/*
 * Derives geometry that lies beside, on or across the polyline: a parallel copy, a point next to
 * its start, marks along it and its width through a point. PlaceMarks and MarkOpenEnds each
 * replace the marks and clear the hits collected for the old ones. PlaceMarks relies on the length
 * from ComputeLength and WidthThroughPoint on the box from ComputeExtents, so these must be
 * current.
 */
#include "Polyline2d.h"

#include "BulgeArcs.h"
#include "EntityBuilder.h"
#include "Intersections.h"
#include "PlaneAngles.h"
#include "PlaneDistances.h"

#include <cmath>
#include <limits>

namespace sorvan::plugin {

namespace {

constexpr double kEndsCoincide = 1e-6;
constexpr double kSameDirection = 1e-8;

} // namespace

int CPolyline2d::OffsetTo(const Point2D& p, double d, CPolyline2d& result,
                          EntityBuilder& host) const {
    if (vertices.size() < 2 || NearestVertexOrSegment(p) < 0) {
        return 0;
    }
    double signedDistance = std::fabs(d);
    // The point p picks the side and the sign of d is ignored. The distance is negative for a p
    // not inside a closed polyline, or on the left of an open one.
    if (isClosed() ? ContainsPoint(p, 1e-8) != 1 : SideOfNearestSegment(p) == 1) {
        signedDistance = -signedDistance;
    }
    std::vector<BulgeVertex> source;
    source.reserve(vertices.size());
    for (const CPolyVertex2d& v : vertices) {
        source.push_back({v.x, v.y, v.bulge});
    }
    result.emptyLists();
    std::vector<BulgeVertex> curve;
    // If the host finds no curve, result stays without vertices and the method returns 0.
    if (host.OffsetPolyline(source, isClosed(), signedDistance, curve) && curve.size() >= 2) {
        for (const BulgeVertex& v : curve) {
            result.AddVertex(v.x, v.y, v.bulge, 0.0, 0);
        }
        result.closed = closed;
    }
    return result.vertices.empty() ? 0 : 1;
}

void CPolyline2d::PointBesideStart(double d, int side, Point2D& point) const {
    if (vertices.empty()) {
        point = {0.0, 0.0};
        return;
    }
    point = at(0);
    if (vertices.size() < 2) {
        return;
    }
    const double along = Angle2DPoints(at(0), at(1));
    // Side 1 is the left and any other value the right. From (0, 0) towards (10, 0) with d = 2,
    // side 1 gives (0, 2).
    const double beside = NormalizeAngle(side == 1 ? along + kPi / 2 : along - kPi / 2);
    point = {point.x + d * std::cos(beside), point.y + d * std::sin(beside)};
}

void CPolyline2d::PlaceMarks(double spacing, double minimumRemainder) {
    marks.clear();
    hits.clear();
    // Written this way the test also turns away NaN, and a spacing of zero would keep the loop
    // below from ending.
    if (!(spacing > 0.0) || !std::isfinite(length)) {
        return;
    }
    bool dropLast = false;
    if (length >= 2 * spacing) {
        // A last mark too near the free end is taken off: length 100.5, spacing 10 and remainder 1
        // leave 0.5, so the mark at 100 goes.
        dropLast = !isClosed() && std::fmod(length, spacing) <= minimumRemainder;
    } else if (length > 10 * minimumRemainder) {
        // This yields a single mark a little past the middle. Length 19 gives spacing 10, and the
        // next mark at 20 would lie beyond the end.
        spacing = length / 1.9;
    } else {
        return;
    }
    double walked = 0.0;
    double next = spacing;
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
        const Point2D s = at(i);
        const Point2D e = at(i + 1);
        const double chord = Distance2DPoints(s, e);
        const double angle = Angle2DPoints(s, e);
        // next carries on over the vertices, so the spacing holds round corners. A segment of zero
        // length never enters the loop, which keeps the division by chord sound.
        for (; next < walked + chord; next += spacing) {
            const double f = (next - walked) / chord;
            marks.push_back({s.x + f * (e.x - s.x), s.y + f * (e.y - s.y), angle});
        }
        walked += chord;
    }
    if (dropLast && !marks.empty()) {
        marks.pop_back();
    }
}

void CPolyline2d::MarkOpenEnds() {
    marks.clear();
    hits.clear();
    const std::size_t n = vertices.size();
    if (isClosed() || n < 2 || SamePoint2D(at(0), at(n - 1), kEndsCoincide)) {
        return;
    }
    marks.push_back({vertices[0].x, vertices[0].y, Angle2DPoints(at(0), at(1))});
    marks.push_back({vertices[n - 1].x, vertices[n - 1].y, Angle2DPoints(at(n - 2), at(n - 1))});
}

double CPolyline2d::WidthThroughPoint(const Point2D& p, double angle) const {
    if (!isClosed() || vertices.size() < 2) {
        return 0.0;
    }
    // Ten box diagonals each way take the test line right across the outline from a p within the
    // box.
    const double reach = 10.0 * Distance2D(minX, minY, maxX, maxY);
    const Point2D f{p.x + reach * std::cos(angle), p.y + reach * std::sin(angle)};
    const Point2D k{p.x - reach * std::cos(angle), p.y - reach * std::sin(angle)};
    const double forward = NormalizeAngle(angle);
    double ahead = std::numeric_limits<double>::infinity();
    double behind = std::numeric_limits<double>::infinity();
    const auto count = [&](const Point2D& x) {
        // The remainder brings the difference into -pi to pi, so directions just above 0 and just
        // below a full turn count as equal.
        const double turn = std::remainder(Angle2DPoints(p, x) - forward, kTwoPi);
        double& nearest = std::fabs(turn) <= kSameDirection ? ahead : behind;
        nearest = std::min(nearest, Distance2DPoints(p, x));
    };
    for (std::size_t j = 0; j < vertices.size(); ++j) {
        const Point2D s = at(j);
        const Point2D e = segmentEnd(j);
        Point2D o1;
        Point2D o2;
        if (!IsArcBulge(vertices[j].bulge)) {
            if (EdgeCrossing(s, e, f, k, o1) > 0) {
                count(o1);
            }
            continue;
        }
        Arc arc;
        if (!ArcFromBulge(s, e, vertices[j].bulge, arc)) {
            continue;
        }
        const int found = SegmentArcIntersect(f, k, arc, true, o1, o2);
        if (found >= 1) {
            count(o1);
        }
        if (found == 2) {
            count(o2);
        }
    }
    // A side without a crossing is still infinite, and the width is then 0. In a rectangle 4 wide,
    // a p 1 from the left edge gives 3 + 1 = 4 at angle 0.
    return std::isinf(ahead) || std::isinf(behind) ? 0.0 : ahead + behind;
}

} // namespace sorvan::plugin
