/*
 * Cuts two plan polylines at their mutual crossings and clips a closed one along another.
 * Crossings are first only recorded, with a start index and a distance along the segment, because
 * the indices must stay valid while segments are compared; they become vertices afterwards, from
 * the last to the first. The clip then walks the cut polyline, switching between kept and dropped
 * at each tagged vertex, and bridges the gaps with the other's path between the same cuts. Tag 1
 * on a cut vertex is what links these steps.
 */
#include "CutPolyline2d.h"

#include "BulgeArcs.h"
#include "Intersections.h"
#include "PlaneDistances.h"

#include <algorithm>
#include <utility>

namespace sorvan::plugin {
namespace {

constexpr double kSameCut = 1e-8;

Point2D vertexAt(const CPolyline2d& polyline, std::size_t index) {
    return {polyline.vertices[index].x, polyline.vertices[index].y};
}

// The segments walked in index order: from vertex 0, the closing one last.
std::size_t segmentsOf(const CPolyline2d& polyline) {
    const std::size_t n = polyline.vertices.size();
    return n < 2 ? 0 : (polyline.closed != 0 ? n : n - 1);
}

// The crossings of segment e of A with segment i of B, as A's and B's kind
// ask: straight pairs by `EdgeCrossing`, arcs on their circles.
int segmentCrossings(const CPolyline2d& a, std::size_t e, const CPolyline2d& b, std::size_t i,
                     Point2D& o1, Point2D& o2) {
    const Point2D as = vertexAt(a, e);
    const Point2D ae = vertexAt(a, (e + 1) % a.vertices.size());
    const Point2D bs = vertexAt(b, i);
    const Point2D be = vertexAt(b, (i + 1) % b.vertices.size());
    const bool aArc = IsArcBulge(a.vertices[e].bulge);
    const bool bArc = IsArcBulge(b.vertices[i].bulge);
    Arc arcA;
    Arc arcB;
    if ((aArc && !ArcFromBulge(as, ae, a.vertices[e].bulge, arcA)) ||
        (bArc && !ArcFromBulge(bs, be, b.vertices[i].bulge, arcB))) {
        return 0;
    }
    if (!aArc && !bArc) {
        return EdgeCrossing(as, ae, bs, be, o1);
    }
    if (aArc && !bArc) {
        return SegmentArcIntersect(bs, be, arcA, true, o1, o2);
    }
    if (aArc) {
        return ArcArcIntersect(arcA, arcB, o1, o2);
    }
    return SegmentArcIntersect(as, ae, arcB, true, o1, o2);
}

// Takes the working copy's properties and vertices back.
void loadFrom(CPolyline2d& target, const CPolyline2d& work) {
    target.Clear();
    target.CopyProperties(work);
    for (const CPolyVertex2d& v : work.vertices) {
        target.AddVertex(v.x, v.y, v.bulge, v.value, v.tag);
    }
}

int findCutVertex(const CPolyline2d& polyline, const CPolyVertex2d& v) {
    return polyline.FindVertexWithTag({v.x, v.y}, 1);
}

// Appends B's path strictly between its vertices `from` and `to`, with the
// bulges of travel that way (negated when going backwards), and gives the
// last vertex of R the bulge of B's first piece of the path.
void appendPath(CPolyline2d& r, const CPolyline2d& b, int from, int to) {
    // From 1 to 4, R's last vertex takes the bulge of B's vertex 1, and vertices 2 and 3 are added
    // with their own; from 4 to 1 the bulges used are those of 3, 2 and 1 negated, since a bulge
    // is stored at its segment's start. The vertex at `to` is left to the caller, and R must not
    // be empty.
    const int step = to > from ? 1 : -1;
    const auto bulgeFrom = [&](int k) {
        return step > 0 ? b.vertices[std::size_t(k)].bulge : -b.vertices[std::size_t(k - 1)].bulge;
    };
    r.vertices.back().bulge = bulgeFrom(from);
    r.UpdateHasArcs(r.vertices.back().bulge);
    for (int k = from + step; k != to; k += step) {
        const CPolyVertex2d& v = b.vertices[std::size_t(k)];
        r.AddVertex(v.x, v.y, bulgeFrom(k), 0, 0);
    }
}

} // namespace

// Distances are compared exactly: a tolerance would break the strict ordering that
// std::stable_sort needs.
int CompareCuts(const CCutPoint& a, const CCutPoint& b) {
    if (a.segmentStart != b.segmentStart) {
        return a.segmentStart < b.segmentStart ? -1 : 1;
    }
    if (a.distance != b.distance) {
        return a.distance < b.distance ? -1 : 1;
    }
    return 0;
}

void CCutPolyline2d::ClearAll() {
    Clear();
    cuts.clear();
    cutCount = 0;
}

void CCutPolyline2d::RegisterCut(const Point2D& p, int i, int j) {
    const int n = int(vertices.size());
    if (i < 0 || j < 0 || i >= n || j >= n) {
        return;
    }
    const Point2D s = vertexAt(*this, std::size_t(i));
    const Point2D e = vertexAt(*this, std::size_t(j));
    const double bulge = vertices[std::size_t(i)].bulge;
    CCutPoint cut{p.x, p.y, 0.0, i, j};
    Arc arc;
    // The ends are tested first, so a point on a vertex marks that vertex instead of adding one
    // beside it; at the end vertex the cut is filed under j, at distance 0.
    if (SamePoint2D(p, s, kSameCut)) {
        cut.segmentEnd = i;
    } else if (SamePoint2D(p, e, kSameCut)) {
        cut.segmentStart = j;
    } else if (IsArcBulge(bulge) && ArcFromBulge(s, e, bulge, arc)) {
        // The distance along an arc is a length of arc, not a chord. On the half circle from (0,0)
        // to (2,0) with bulge 1, p = (1,-1) has part bulge 0.414, sweep pi/2 and distance 1.571.
        const double partBulge = BulgeFromCentre(s, p, arc.centre, arc.sweep);
        cut.distance = ArcLength(arc.radius, SweepFromBulge(s, p, partBulge, arc.radius));
    } else {
        // A straight segment, or an arc too short to build: the chord.
        cut.distance = Distance2DPoints(s, p);
    }
    AddCutRecord(cut);
}

void CCutPolyline2d::RegisterCutPair(const Point2D& p1, const Point2D& p2, int i, int j) {
    RegisterCut(p1, i, j);
    RegisterCut(p2, i, j);
}

void CCutPolyline2d::AddCutRecord(const CCutPoint& cut) {
    if (FindCut(cut, kSameCut) >= 0) {
        return;
    }
    cuts.push_back(cut);
    cutCount = std::int32_t(cuts.size());
}

int CCutPolyline2d::FindCut(const CCutPoint& cut, double t) const {
    for (int k = int(cuts.size()) - 1; k >= 0; --k) {
        const CCutPoint& c = cuts[std::size_t(k)];
        if (c.segmentStart == cut.segmentStart && c.segmentEnd != cut.segmentEnd &&
            SamePointXY(c.x, c.y, {cut.x, cut.y}, t)) {
            return k;
        }
    }
    return -1;
}

void CCutPolyline2d::SwapCuts(int a, int b) {
    const int n = int(cuts.size());
    if (a >= 0 && b >= 0 && a < n && b < n) {
        std::swap(cuts[std::size_t(a)], cuts[std::size_t(b)]);
    }
}

void CCutPolyline2d::SortCuts() {
    std::stable_sort(cuts.begin(), cuts.end(),
                     [](const CCutPoint& a, const CCutPoint& b) { return CompareCuts(a, b) < 0; });
}

void CCutPolyline2d::InsertCutsAsVertices() {
    if (cuts.empty() || vertices.empty()) {
        return;
    }
    SortCuts();
    // Going backwards keeps the smaller indices valid. With cuts at 1 and 3 on segment 0, the one
    // at 3 becomes vertex 1, then the one at 1 takes index 1 and moves it to 2; vertex s + 1 is
    // thus the end of what is left to cut.
    for (int k = int(cuts.size()) - 1; k >= 0; --k) {
        const CCutPoint cut = cuts[std::size_t(k)];
        const int n = int(vertices.size());
        const int s = cut.segmentStart;
        const int e = cut.segmentEnd;
        if (s < 0 || e < 0 || s >= n || e >= n) {
            continue;
        }
        CPolyVertex2d& start = vertices[std::size_t(s)];
        const Point2D p{cut.x, cut.y};
        if (s == e || std::abs(cut.distance) <= kSameCut) {
            start.value = 0;
            start.tag = 1;
            continue;
        }
        if (!IsArcBulge(start.bulge)) {
            InsertVertexAt(s + 1, p, 0, 0, 1);
            continue;
        }
        Arc arc;
        const Point2D end = vertexAt(*this, std::size_t(e));
        if (!ArcFromBulge({start.x, start.y}, end, start.bulge, arc)) {
            continue;
        }
        // Both parts stay on the circle of `arc`, which was built before the start's bulge is
        // overwritten here.
        start.bulge = BulgeFromCentre({start.x, start.y}, p, arc.centre, arc.sweep);
        start.value = 0;
        // A cut on the start vertex itself has distance 0, sorts before this one and is therefore
        // handled later, when it sets the tag again.
        start.tag = 0;
        UpdateHasArcs(start.bulge);
        InsertVertexAt(s + 1, p, BulgeFromCentre(p, end, arc.centre, arc.sweep), 0, 1);
        // The closing segment ended at vertex 0, but what is left of it ends at the new vertex, so
        // the cuts still to come are pointed there. A straight segment needs no such step, as its
        // end point is not read.
        if (e == 0) {
            for (int m = 0; m < k; ++m) {
                if (cuts[std::size_t(m)].segmentEnd == 0) {
                    cuts[std::size_t(m)].segmentEnd = s + 1;
                }
            }
        }
    }
}

int IntersectPolylines(CPolyline2d& a, CPolyline2d& b) {
    CCutPolyline2d wa;
    CCutPolyline2d wb;
    wa.Reset();
    wb.Reset();
    wa.CopyFrom(a);
    wb.CopyFrom(b);
    // The cut indices below name vertices: coincident neighbours would shift them.
    wa.RemoveDuplicateVertices(kSameCut);
    wb.RemoveDuplicateVertices(kSameCut);
    const std::size_t na = wa.vertices.size();
    const std::size_t nb = wb.vertices.size();
    for (std::size_t e = 0; e < segmentsOf(wa); ++e) {
        for (std::size_t i = 0; i < segmentsOf(wb); ++i) {
            Point2D o1;
            Point2D o2;
            const int found = segmentCrossings(wa, e, wb, i, o1, o2);
            for (int k = 0; k < found; ++k) {
                const Point2D& o = k == 0 ? o1 : o2;
                wa.RegisterCut(o, int(e), int((e + 1) % na));
                wb.RegisterCut(o, int(i), int((i + 1) % nb));
            }
        }
    }
    const int found = wa.cutCount;
    wa.InsertCutsAsVertices();
    wb.InsertCutsAsVertices();
    loadFrom(a, wa);
    loadFrom(b, wb);
    return found;
}

// `result` must not be the same object as `a`, which is read after `result` is cleared. B comes by
// value because it is cut and trimmed here.
int ClipByPolyline(const CPolyline2d& a, CPolyline2d b, int state, std::int16_t& cuts,
                   CPolyline2d& result) {
    result.Clear();
    cuts = 0;
    CPolyline2d wa;
    wa.Reset();
    wa.CopyFrom(a);
    CPolyline2d& wb = b;
    const int joined = IntersectPolylines(wa, wb);
    CPolyline2d ring;
    ring.Reset();
    int met = 0;
    if (joined > 1 && wa.vertices.size() >= 2 && wa.closed != 0) {
        const auto isCut = [&](const CPolyVertex2d& v) { return findCutVertex(wa, v) >= 0; };
        // B is trimmed to begin and end on a cut; its tails beyond them join no two cuts.
        while (wb.vertices.size() > 2 && !isCut(wb.vertices.back())) {
            wb.DeleteVertex(int(wb.vertices.size()) - 1);
        }
        while (wb.vertices.size() > 2 && !isCut(wb.vertices.front())) {
            wb.DeleteVertex(0);
        }
        for (const CPolyVertex2d& v : wa.vertices) {
            // At a cut that leaves the kept part the bulge becomes 0, because what follows runs
            // along B and not A; at a cut that enters it, A's own bulge applies. With state 1 and
            // the vertices 0, c1, 1, c2, 2, 3, where c1 and c2 are cuts, the ring is 0, c1, c2, 2,
            // 3.
            if (v.tag == 1) {
                ++met;
                ring.AddVertex(v.x, v.y, state == 1 ? 0.0 : v.bulge, 0, 1);
                state = state == 1 ? 0 : 1;
            } else if (state == 1) {
                ring.AddVertex(v.x, v.y, v.bulge, 0, 0);
            }
        }
        if (ring.vertices.size() >= 3) {
            result.closed = 1;
            const std::size_t n = ring.vertices.size();
            for (std::size_t k = 0; k < n; ++k) {
                const CPolyVertex2d& v = ring.vertices[k];
                const CPolyVertex2d& next = ring.vertices[(k + 1) % n];
                result.AddVertex(v.x, v.y, v.bulge, 0, 0);
                if (v.tag != 1 || next.tag != 1) {
                    continue;
                }
                const int from = findCutVertex(wb, v);
                const int to = findCutVertex(wb, next);
                if (from < 0 || to < 0) {
                    return 0;
                }
                if (std::abs(to - from) > 1) {
                    appendPath(result, wb, from, to);
                }
            }
        }
    }
    // With fewer than two crossings, or an open A, the walk is skipped, and a whole copy of A
    // counts as success.
    if (met == 0) {
        result.CopyFrom(a);
        return 1;
    }
    // A closed outline is left as often as it is entered, so an odd number means a cut without a
    // partner.
    if (met % 2 != 0) {
        result.Clear();
        return 0;
    }
    cuts = std::int16_t(met);
    return 1;
}

} // namespace sorvan::plugin
