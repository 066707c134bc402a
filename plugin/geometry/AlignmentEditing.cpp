// Inserting vertices, reversing, joining and splitting an alignment.
#include "Alignment.h"
#include "AlignmentSegments.h"

#include "BulgeArcs.h"
#include "PlaneDistances.h"
#include "PointPredicates.h"

#include <algorithm>

namespace sorvan::plugin {

namespace {

// Alignments whose ends meet within this are closed by a join.
constexpr double kJoinedEndsMeet = 1e-6;

} // namespace

// An index equal to the vertex count appends; one outside the list changes nothing. Unlike
// AddVertex, this does not compare the point with its neighbours. The bulge of the vertex before
// is left alone, so a caller that cuts an arc must set it itself.
void CAlignment::InsertVertex(int k, const Point3D& point, double bulge) {
    if (k < 0 || k > VertexCount())
        return;
    SetHasArcsFrom(bulge);
    CAlignmentVertex v;
    v.x = point.x;
    v.y = point.y;
    v.z = point.z;
    v.bulge = bulge;
    vertices.insert(vertices.begin() + k, std::move(v));
}

// Puts a vertex on the first segment found to contain the point and stops there; when none does,
// the list stays as it is. The new vertex gets level 0.
void CAlignment::InsertVertexAtPoint(const Point2D& p) {
    const int n = VertexCount();
    if (n < 2)
        return;
    for (int step = 0; step < segmentCount(); ++step) {
        // A closed alignment is searched from its closing segment on: with 4 vertices the order is
        // 3, 0, 1, 2.
        const int i = closed ? (n - 1 + step) % n : step;
        const int end = segmentEnd(i);
        // The start is a reference because its bulge may be changed below; the end is copied as a
        // plan point.
        CAlignmentVertex& s = vertices[static_cast<std::size_t>(i)];
        const Point2D e = vertices[static_cast<std::size_t>(end)].plan();
        // The closing segment's point goes to the end of the list.
        const int at = end == 0 ? n : end;
        if (!IsArcBulge(s.bulge)) {
            // A point at either end of a straight segment already has its vertex, so no second one
            // is made.
            if (SamePoint2D(p, s.plan(), kAlignmentSamePoint) ||
                SamePoint2D(p, e, kAlignmentSamePoint))
                continue;
            if (PointNearSegment(p, s.plan(), e, kAlignmentSamePoint)) {
                InsertVertex(at, {p.x, p.y, 0.0}, 0.0);
                return;
            }
            continue;
        }
        Arc arc;
        if (ArcFromBulge(s.plan(), e, s.bulge, arc) &&
            PointOnArc(p, arc, false, kAlignmentSamePoint)) {
            // Both parts take their bulge from the centre and sweep of the uncut arc. The start
            // vertex must be updated before the insertion, which can move the vertices in memory
            // and leave the reference dangling.
            const double bulge = BulgeFromCentre(p, e, arc.centre, arc.sweep);
            s.bulge = BulgeFromCentre(s.plan(), p, arc.centre, arc.sweep);
            InsertVertex(at, {p.x, p.y, 0.0}, bulge);
            return;
        }
    }
}

void CAlignment::Reverse() {
    const std::size_t n = vertices.size();
    if (n < 2)
        return;
    std::reverse(vertices.begin(), vertices.end());
    // After the reversal this is the bulge of the old closing segment; the loop overwrites it, so
    // it is kept for the last vertex.
    const double first = vertices.front().bulge;
    // A bulge belongs to the segment that leaves its vertex, so it moves on by one vertex and
    // changes sign with the direction. Bulges 0.5, 0, 0.2 become 0, -0.5, -0.2.
    for (std::size_t j = 0; j + 1 < n; ++j)
        vertices[j].bulge = -vertices[j + 1].bulge;
    vertices.back().bulge = -first;
}

// Joins two open alignments at a common end and empties the other one. The other is turned round
// where needed, so this one keeps its direction. When 0 is returned, neither vertex list has
// changed. d1 and d2 differ from 0 only when the other is put in front.
int CAlignment::Join(CAlignment& other, int slope, double& d1, double& d2) {
    d1 = 0.0;
    d2 = 0.0;
    if (&other == this || VertexCount() < 2 || other.VertexCount() < 2 || closed || other.closed)
        return 0;
    const int last = VertexCount() - 1;
    const int atFirst = FindVertexAt3D(other.vertices.front().point());
    const int atLast = FindVertexAt3D(other.vertices.back().point());
    bool append = false;
    // Start meets start: once reversed, the other ends where this one begins and can go in front.
    if (atFirst == 0) {
        other.Reverse();
    } else if (atFirst == last) {
        append = true;
    } else if (atLast == last) {
        other.Reverse();
        append = true;
    } else if (atLast != 0) {
        // A match at an inner vertex is no common end.
        return 0;
    }

    if (append) {
        // The common point is kept once, so its vertex takes over the bulge of the other's first
        // segment and the loop starts at 1.
        vertices.back().bulge = other.vertices.front().bulge;
        for (std::size_t i = 1; i < other.vertices.size(); ++i) {
            const CAlignmentVertex& v = other.vertices[i];
            AddVertex(v.x, v.y, v.z, v.bulge);
        }
    } else {
        // The other's length and the old chord have to be measured before the lists are merged. d1
        // is that length, negated: a piece of 40 in front gives -40.
        double oldChord = 0.0;
        if (slope == 1) {
            d1 = -other.segmentSum(other.VertexCount() - 1, SegmentSpaceLength) * other.lengthScale;
            oldChord = ChordLength3D();
        } else {
            d1 = -other.Length2D();
            oldChord = ChordLength2D();
        }
        // The vertices are gathered in the other alignment first, because its own come before
        // these, and then copied back.
        other.vertices.back().bulge = vertices.front().bulge;
        for (std::size_t i = 1; i < vertices.size(); ++i) {
            const CAlignmentVertex& v = vertices[i];
            other.AddVertex(v.x, v.y, v.z, v.bulge);
        }
        Clear();
        for (const CAlignmentVertex& v : other.vertices)
            AddVertex(v.x, v.y, v.z, v.bulge);
        double newChord = 0.0;
        if (VertexCount() >= 2)
            newChord = slope == 1
                           ? Distance3DPoints(vertices.front().point(), vertices.back().point())
                           : PlanDistance3D(vertices.front().point(), vertices.back().point());
        // Old chord less new chord: 100 growing to 140 at scale 1 gives -40.
        d2 = oldChord - newChord * lengthScale;
    }
    other.Clear();
    if (VertexCount() > 1 &&
        SamePoint3D(vertices.front().point(), vertices.back().point(), kJoinedEndsMeet)) {
        // The last vertex repeats the first, so it is dropped and the closing segment takes its
        // place; the vertex before it already holds that segment's bulge.
        closed = 1;
        SetVertexCount(VertexCount() - 1);
    }
    return 1;
}

// Splits at a point on the alignment: this one keeps the part up to the point, the second gets the
// rest, and both hold the split vertex. An open one with vertices 0 to 4 split at vertex 2 leaves
// 0, 1, 2 here and 2, 3, 4 in the second.
int CAlignment::SplitAt(const Point3D& p, CAlignment& second) {
    second.Clear();
    if (&second == this || VertexCount() < 2)
        return 0;
    int k = FindVertex(p);
    // At an end there is nothing to cut off. The last vertex of a closed alignment is no end,
    // since the closing segment follows it.
    if (k == 0 || (!closed && k == VertexCount() - 1))
        return 0;
    InsertVertexAtPoint(p.plan());
    // The search is repeated because the insertion gives the point an index; still finding none
    // means the point is not on the alignment.
    k = FindVertex(p);
    if (k < 0)
        return 0;
    // This comes before the copying so that both parts get the level of the given point.
    if (!flat)
        vertices[static_cast<std::size_t>(k)].z = p.z;

    second.layer = layer;
    second.linetype = linetype;
    second.linetypeScale = linetypeScale;
    second.colour = colour;
    second.linetypeGeneration = linetypeGeneration;
    second.flat = flat;
    second.closed = 0;
    for (std::size_t i = static_cast<std::size_t>(k); i < vertices.size(); ++i) {
        const CAlignmentVertex& v = vertices[i];
        second.AddVertex(v.x, v.y, v.z, v.bulge);
    }
    // The closing segment becomes an ordinary last segment of the second part, ending at a copy of
    // vertex 0; its bulge came along with the vertex before.
    if (closed) {
        const CAlignmentVertex& v = vertices.front();
        second.AddVertex(v.x, v.y, v.z, 0.0);
    }
    // The list is cut only now, after the vertices behind k have been copied.
    SetVertexCount(k + 1);
    closed = 0;
    return 1;
}

} // namespace sorvan::plugin
