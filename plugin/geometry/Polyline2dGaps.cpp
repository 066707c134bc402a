/*
 * Leaves gaps in the polyline where boxes lie over it and draws the pieces in between.
 * RegisterBoxHits adds to hits for one box at a time, BuildRunList then merges hits and vertices
 * into runs, and DrawRuns walks runs to draw the pieces outside the boxes. They must be called in
 * that order. In hits and runs, kind 1 is an anchor inside a box and kind 2 a switch between
 * inside and outside.
 */
#include "Polyline2d.h"

#include "EntityBuilder.h"
#include "PlaneDistances.h"
#include "PointPredicates.h"

#include <algorithm>
#include <utility>

namespace sorvan::plugin {

namespace {

constexpr double kReachMargin = 0.001;
// One box gives a segment up to three hits: its anchor and two edge crossings.
constexpr int kMostHitsPerVertex = 3;

} // namespace

void CPolyline2d::RegisterBoxHits(const Point2D& k0, const Point2D& k1, const Point2D& k2,
                                  const Point2D& k3, const Point2D& anchor) {
    if (vertices.size() < 2) {
        return;
    }
    const std::pair<Point2D, Point2D> edges[] = {{k0, k3}, {k3, k2}, {k2, k1}, {k1, k0}};
    const double reach = Distance2DPoints(k0, anchor) + kReachMargin;
    for (std::size_t j = 0; j + 1 < vertices.size(); ++j) {
        const Point2D s = at(j);
        const Point2D e = at(j + 1);
        Point2D foot;
        const bool footOnSegment = ProjectPointOnLine(anchor, s, e, 1e-8, true, foot);
        // A long segment can pass through the box with both ends out of reach, so the foot of the
        // anchor on it is tested too.
        if (Distance2DPoints(s, anchor) > reach && Distance2DPoints(e, anchor) > reach &&
            !(footOnSegment && Distance2DPoints(foot, anchor) <= reach)) {
            continue;
        }
        const auto segment = static_cast<std::int32_t>(j);
        const double value = vertices[j].value;
        if (PointNearSegment(anchor, s, e, 1e-5) || SamePoint2D(anchor, s, 1e-8)) {
            hits.push_back({anchor.x, anchor.y, Distance2DPoints(s, anchor), 1, segment, value});
        }
        int boxHits = 0;
        for (const auto& [from, to] : edges) {
            Point2D x;
            // A straight line enters and leaves a box once, but at a corner two edges can report
            // the same crossing. The cap of two keeps out a third hit.
            if (boxHits < 2 && EdgeCrossing(s, e, from, to, x) > 0) {
                hits.push_back({x.x, x.y, Distance2DPoints(s, x), 2, segment, value});
                ++boxHits;
            }
        }
    }
}

int CPolyline2d::BuildRunList() {
    runs.clear();
    if (hits.empty() || marks.empty()) {
        return 0;
    }
    // Hits of one segment lie together: order each group by distance.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t k = 0; k + 1 < hits.size(); ++k) {
            // The comparison is strict, since swapping equal distances would keep the loop running
            // for ever.
            if (hits[k].segmentIndex == hits[k + 1].segmentIndex &&
                hits[k].distance > hits[k + 1].distance) {
                std::swap(hits[k], hits[k + 1]);
                swapped = true;
            }
        }
    }
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Free ends get kind 2 so that DrawRuns switches there and finishes the piece that reaches
        // the end.
        const bool openEnd = !isClosed() && (i == 0 || i + 1 == n);
        runs.push_back({vertices[i].x, vertices[i].y, std::int16_t(openEnd ? 2 : 0)});
        int added = 0;
        for (const CPolylineHit& hit : hits) {
            if (hit.segmentIndex == std::int32_t(i) && added < kMostHitsPerVertex) {
                runs.push_back({hit.x, hit.y, hit.kind});
                ++added;
            }
        }
    }
    return 1;
}

void CPolyline2d::drawRun(EntityBuilder& drawing, const std::vector<CRunPoint>& points) const {
    drawing.BeginLwPolyline(int(points.size()), layer, linetype, linetypeScale, colour, elevation,
                            constantWidth, thickness, plinegen, 0);
    for (const CRunPoint& p : points) {
        drawing.AddLwPolylineVertex(p.x, p.y, 0.0, constantWidth);
    }
    drawing.EndLwPolyline();
}

void CPolyline2d::DrawRuns(EntityBuilder& drawing) const {
    const auto anchor =
        std::find_if(runs.begin(), runs.end(), [](const CRunPoint& p) { return p.kind == 1; });
    const std::size_t a = anchor == runs.end() ? 0 : std::size_t(anchor - runs.begin());
    bool inside = true;
    std::vector<CRunPoint> collected;
    const auto visit = [&](const CRunPoint& p, bool backwards) {
        if (p.kind == 2) {
            inside = !inside;
        }
        if (!inside) {
            collected.push_back(p);
            return;
        }
        // Back inside, p closes the piece. Kinds 1, 2, 0, 2 draw one piece of three points, from
        // the first switch to the second.
        if (!collected.empty()) {
            collected.push_back(p);
            if (backwards) {
                std::reverse(collected.begin(), collected.end());
            }
            drawRun(drawing, collected);
        }
        collected.clear();
    };
    for (std::size_t k = a; k < runs.size(); ++k) {
        visit(runs[k], false);
    }
    // The walk goes on past the last vertex without a reset, so a piece can run across the first
    // vertex.
    if (isClosed()) {
        for (std::size_t k = 0; k < a; ++k) {
            visit(runs[k], false);
        }
        return;
    }
    collected.clear();
    inside = true;
    // An open polyline is walked a second time, from the anchor back to its start; visit reverses
    // these pieces into vertex order.
    for (std::size_t k = a + 1; k-- > 0;) {
        if (k < runs.size()) {
            visit(runs[k], true);
        }
    }
}

} // namespace sorvan::plugin
