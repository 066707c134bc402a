/*
 * Cuts a polyline by a segment, either adding the crossings as vertices or copying out one side of
 * a closed outline. In both, a crossing at the end of a segment is left to the next one, which
 * starts there, so a shared vertex is not counted twice. SplitAtSegment gathers the crossings and
 * InsertPointOnSegment places them, whereas ClipByLine leaves its own vertices alone and fills
 * `result`. The parts of a cut arc get new bulges about the same centre.
 */
#include "Polyline2d.h"

#include "BulgeArcs.h"
#include "Intersections.h"
#include "PlaneDistances.h"
#include "PointPredicates.h"

#include <vector>

namespace sorvan::plugin {

namespace {

constexpr double kOnArc = 1e-8;

// How many crossings of PQ an arc from S to E keeps: a crossing at E belongs
// to the next segment.
int crossingsBeforeEnd(int found, const Point2D& o1, const Point2D& o2, const Point2D& end) {
    // With two crossings only O2 is compared with E, so they must come in order from S to E.
    if (found == 2 && !SamePoint2D(o2, end, kOnArc)) {
        return 2;
    }
    if (found >= 1 && !SamePoint2D(o1, end, kOnArc)) {
        return 1;
    }
    return 0;
}

} // namespace

void CPolyline2d::SplitAtSegment(const Point2D& a, const Point2D& b) {
    std::vector<Point2D> crossings;
    for (std::size_t k = 0; k < segmentCount(); ++k) {
        const std::size_t i = travelSegment(k);
        const Point2D start = at(i);
        const Point2D end = segmentEnd(i);
        Point2D o1;
        Point2D o2;
        Arc arc;
        if (!IsArcBulge(vertices[i].bulge)) {
            if (EdgeCrossing(start, end, a, b, o1) > 0) {
                crossings.push_back(o1);
            }
        } else if (ArcFromBulge(start, end, vertices[i].bulge, arc)) {
            const int kept =
                crossingsBeforeEnd(SegmentArcIntersect(a, b, arc, true, o1, o2), o1, o2, end);
            if (kept >= 1) {
                crossings.push_back(o1);
            }
            if (kept == 2) {
                crossings.push_back(o2);
            }
        }
    }
    // Inserting shifts indices and adds segments, so it waits until the walk is over; each point
    // then finds its segment anew.
    for (const Point2D& p : crossings) {
        InsertPointOnSegment(p);
    }
}

void CPolyline2d::InsertPointOnSegment(const Point2D& p) {
    for (std::size_t k = 0; k < segmentCount(); ++k) {
        const std::size_t i = travelSegment(k);
        const Point2D start = at(i);
        const Point2D end = segmentEnd(i);
        // On the closing segment this is 0: the new point becomes vertex 0 and the others move up
        // by one.
        const std::size_t insertAt = (i + 1) % vertices.size();
        const double bulge = vertices[i].bulge;
        if (!IsArcBulge(bulge)) {
            if (SamePoint2D(p, start, kOnArc) || SamePoint2D(p, end, kOnArc) ||
                !PointNearSegment(p, start, end, kOnArc)) {
                continue;
            }
            InsertVertexAt(int(insertAt), p, 0, 0, 0);
            return;
        }
        Arc arc;
        if (!ArcFromBulge(start, end, bulge, arc) || !PointOnArc(p, arc, false, kOnArc)) {
            continue;
        }
        // Set before the insertion, which may move vertex i. A half circle, bulge 1, split in the
        // middle leaves about 0.414 on each part.
        vertices[i].bulge = BulgeFromCentre(start, p, arc.centre, arc.sweep);
        InsertVertexAt(int(insertAt), p, BulgeFromCentre(p, end, arc.centre, arc.sweep), 0, 0);
        return;
    }
}

int CPolyline2d::ClipByLine(const Point2D& p, const Point2D& q, int state, std::int16_t& crossings,
                            CPolyline2d& result) const {
    crossings = 0;
    // `result` must be another polyline, as it is emptied before the vertices here are read.
    result.vertices.clear();
    result.hasArcs = 0;
    result.count = 0;
    if (!isClosed() || vertices.size() < 2) {
        return 0;
    }
    result.closed = 1;
    int counted = 0;
    const auto append = [&](const Point2D& v, double bulge) {
        result.AddVertex(v.x, v.y, bulge, 0, 0);
    };
    // For the square (0,0), (4,0), (4,4), (0,4), a cut from (2,-1) to (2,5) and state 1, the first
    // edge gives (0,0) and (2,0), the second nothing, the third (2,4) and the last (0,4).
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Point2D s = at(i);
        const Point2D e = segmentEnd(i);
        const double beta = vertices[i].bulge;
        Arc arc;
        if (!IsArcBulge(beta) || !ArcFromBulge(s, e, beta, arc)) {
            Point2D x;
            const bool crossed = !IsArcBulge(beta) && EdgeCrossing(s, e, p, q, x) > 0;
            if (state == 1) {
                append(s, IsArcBulge(beta) ? beta : 0.0);
            }
            if (crossed) {
                append(x, 0);
                ++counted;
                state = state == 1 ? 0 : 1;
            }
            continue;
        }
        Point2D o1;
        Point2D o2;
        const int n = crossingsBeforeEnd(SegmentArcIntersect(p, q, arc, true, o1, o2), o1, o2, e);
        counted += n;
        const auto bulge = [&](const Point2D& from, const Point2D& to) {
            return BulgeFromCentre(from, to, arc.centre, arc.sweep);
        };
        if (n == 0) {
            if (state == 1) {
                append(s, beta);
            }
        } else if (n == 2 && state == 1) {
            // The arc crosses the line and comes back, so the state stays as it is; the part
            // between is replaced by the chord from O1 to O2.
            append(s, bulge(s, o1));
            append(o1, 0);
            append(o2, bulge(o2, e));
        } else if (n == 2) {
            append(o1, bulge(o1, o2));
            append(o2, 0);
        } else if (state == 1) {
            append(s, bulge(s, o1));
            append(o1, 0);
            state = 0;
        } else {
            append(o1, bulge(o1, e));
            state = 1;
        }
    }
    // An even count brings the state back to its starting value, so the kept part closes on
    // itself; an odd one is refused.
    if (counted > 0 && counted % 2 == 0) {
        crossings = std::int16_t(counted);
        return 1;
    }
    result.vertices.clear();
    result.hasArcs = 0;
    result.count = 0;
    return 0;
}

} // namespace sorvan::plugin
