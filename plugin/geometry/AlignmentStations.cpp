// Stations along the alignment: at its vertices, at equal divisions and at a
// fixed interval, walked along the segments in plan (arcs followed), and
// their insertion as vertices (an arc split keeps its shape).
#include "Alignment.h"
#include "AlignmentSegments.h"

#include "PlaneAngles.h"
#include "PlaneDistances.h"

#include <cmath>

namespace sorvan::plugin {

namespace {

// No builder makes more stations than this: a step too small for the length
// gives none.
constexpr double kMostStations = 1000000.0;

CStationPoint stationAt(const CAlignmentVertex& v, int index, int inserted) {
    return {v.x, v.y, v.z, index, inserted};
}

// The point at distance r along the segment from `start` to `end`, of plan
// length l; its level interpolated along the segment.
CStationPoint stationAlong(const CAlignmentVertex& start, const CAlignmentVertex& end, double r,
                           double l, int index) {
    const Point2D p = SegmentPointAt(start, end, r, l);
    return {p.x, p.y, start.z + (end.z - start.z) * r / l, index, 1};
}

} // namespace

int CAlignment::CollectVertexStations() {
    stations.clear();
    if (VertexCount() < 2)
        return 0;
    stations.reserve(vertices.size());
    for (int i = 0; i < VertexCount(); ++i)
        stations.push_back(stationAt(vertices[static_cast<std::size_t>(i)], i, 0));
    return 1;
}

int CAlignment::MeasureAtInterval(double step) {
    return measureAtInterval(step, -1);
}

int CAlignment::measureAtInterval(double step, int maxGenerated) {
    stations.clear();
    if (!(step > 0.0) || VertexCount() < 2)
        return 0;
    const double walk = segmentSum(segmentCount(), SegmentPlanLength);
    if (!std::isfinite(walk) || !(walk / step <= kMostStations))
        return 0;

    stations.push_back(stationAt(vertices.front(), 0, 0));
    int j = -1;
    int generated = 0;
    double target = step;
    double covered = 0.0;
    for (int i = 0; i < segmentCount(); ++i) {
        ++j;
        const CAlignmentVertex& start = vertices[static_cast<std::size_t>(i)];
        const CAlignmentVertex& end = vertices[static_cast<std::size_t>(segmentEnd(i))];
        const double l = SegmentPlanLength(start, end);
        covered += l;
        while (target < covered && generated != maxGenerated) {
            const double r = l - covered + target;
            if (r < kAlignmentSamePoint) {
                stations.push_back(stationAt(start, j, 0));
            } else if (l - r < kAlignmentSamePoint) {
                // The segment's end: the next segment's start vertex (the
                // alignment's own end is added below, its start is there).
                if (i + 1 < segmentCount())
                    stations.push_back(stationAt(end, j + 1, 0));
            } else {
                ++j;
                stations.push_back(stationAlong(start, end, r, l, j));
            }
            ++generated;
            target += step;
        }
    }
    ++j;
    if (!closed)
        stations.push_back(stationAt(vertices.back(), j, 0));
    return stations.empty() ? 0 : 1;
}

int CAlignment::DivideByCount(int n) {
    stations.clear();
    if (n <= 0 || VertexCount() < 2)
        return 0;
    if (n == 1) {
        stations.push_back(stationAt(vertices.front(), 0, 0));
        if (!closed)
            stations.push_back(stationAt(vertices.back(), VertexCount() - 1, 0));
        return 1;
    }
    // The parts are taken of the length the walk measures, so that n parts
    // come out whatever the length scale.
    return measureAtInterval(segmentSum(segmentCount(), SegmentPlanLength) / n, n - 1);
}

int CAlignment::DivideSegments(int n) {
    stations.clear();
    if (n <= 0 || VertexCount() < 2 || n > kMostStations / segmentCount())
        return 0;
    int j = -1;
    for (int i = 0; i < segmentCount(); ++i) {
        const CAlignmentVertex& start = vertices[static_cast<std::size_t>(i)];
        const CAlignmentVertex& end = vertices[static_cast<std::size_t>(segmentEnd(i))];
        stations.push_back(stationAt(start, ++j, 0));
        const double l = SegmentPlanLength(start, end);
        if (n > 1 && l / n >= kAlignmentSamePoint)
            for (int k = 1; k < n; ++k)
                stations.push_back(stationAlong(start, end, k * l / n, l, ++j));
    }
    if (!closed)
        stations.push_back(stationAt(vertices.back(), ++j, 0));
    return stations.empty() ? 0 : 1;
}

int CAlignment::InsertFlaggedStations() {
    if (VertexCount() < 2)
        return 0;
    // The builders count their indices for the final list, so in their
    // ascending order the stations are merged with the vertices in one pass.
    // Indices in any other order are inserted one at a time.
    int last = -1;
    for (const CStationPoint& s : stations) {
        if (s.inserted != 1)
            continue;
        if (s.vertexIndex <= last)
            return insertFlaggedStationsOneByOne();
        last = s.vertexIndex;
    }
    std::vector<CAlignmentVertex> merged;
    merged.reserve(vertices.size() + stations.size());
    std::size_t next = 0;
    int inserted = 0;
    for (const CStationPoint& s : stations) {
        if (s.inserted != 1)
            continue;
        const auto at = static_cast<std::size_t>(s.vertexIndex);
        while (merged.size() < at && next < vertices.size())
            merged.push_back(std::move(vertices[next++]));
        // An index beyond the list inserts nothing, as InsertVertex does.
        if (merged.size() < at)
            break;
        CAlignmentVertex v;
        v.x = s.x;
        v.y = s.y;
        v.z = s.z;
        // The segment the point splits ends at the next vertex not merged
        // yet, or at vertex 0 for the closing one.
        const CAlignmentVertex* end = next < vertices.size()      ? &vertices[next]
                                      : closed && !merged.empty() ? &merged.front()
                                                                  : nullptr;
        if (end && !merged.empty())
            v.bulge = SplitSegmentAt(merged.back(), *end, v.plan());
        merged.push_back(std::move(v));
        inserted = 1;
    }
    while (next < vertices.size())
        merged.push_back(std::move(vertices[next++]));
    vertices = std::move(merged);
    return inserted;
}

int CAlignment::insertFlaggedStationsOneByOne() {
    int inserted = 0;
    for (const CStationPoint& s : stations) {
        if (s.inserted != 1)
            continue;
        const int before = VertexCount();
        const int k = s.vertexIndex;
        double bulge = 0.0;
        if (k >= 1 && (k < before || (k == before && closed)))
            bulge =
                SplitSegmentAt(vertices[static_cast<std::size_t>(k - 1)],
                               vertices[static_cast<std::size_t>(k < before ? k : 0)], {s.x, s.y});
        InsertVertex(k, {s.x, s.y, s.z}, bulge);
        if (VertexCount() > before)
            inserted = 1;
    }
    return inserted;
}

} // namespace sorvan::plugin
