// Lengths, chords and directions along the alignment.
#include "Alignment.h"
#include "AlignmentSegments.h"

#include "BulgeArcs.h"
#include "PlaneAngles.h"
#include "PlaneDistances.h"

#include <cmath>

namespace sorvan::plugin {

// Adds up the first `segments` segments, unscaled, so callers apply lengthScale once to the sum.
// The count must not exceed segmentCount(), and 0 gives 0.
double CAlignment::segmentSum(int segments, SegmentMeasure measure) const {
    double sum = 0.0;
    for (int i = 0; i < segments; ++i)
        sum += measure(vertices[static_cast<std::size_t>(i)],
                       vertices[static_cast<std::size_t>(segmentEnd(i))]);
    return sum;
}

double CAlignment::Length2D() const {
    return segmentSum(segmentCount(), SegmentPlanLength) * lengthScale;
}

double CAlignment::Length3D() const {
    return segmentSum(segmentCount(), SegmentSpaceLength) * lengthScale;
}

// The scaled form of AbscissaAlong. Code that only compares positions or works out ratios uses the
// unscaled one.
double CAlignment::abscissa(const CAlignmentVertex& v, const CAlignmentVertex& reference,
                            double angle) const {
    return AbscissaAlong(v.plan(), reference.plan(), angle) * lengthScale;
}

// Vertex 0, an index out of range and a chord request on a closed alignment all give 0, so 0 alone
// does not tell them apart.
double CAlignment::LengthToVertex(int k, int alongChord) const {
    const int n = VertexCount();
    if (n <= 1 || k <= 0 || k >= n)
        return 0.0;
    if (alongChord == 1) {
        if (closed)
            return 0.0;
        return abscissa(vertices[static_cast<std::size_t>(k)], vertices.front(),
                        PlanAngle3D(vertices.front().point(), vertices.back().point()));
    }
    // Segments 0 to k - 1 lead to vertex k, so the closing segment is never counted.
    return segmentSum(k, SegmentPlanLength) * lengthScale;
}

// Along the chord, the slope is that of the straight line between the end vertices, and the level
// of vertex k plays no part. With ends 10 apart in plan and 5 in level, a foot at 4 rises 2 and
// gives the root of 20, about 4.47, before scaling.
double CAlignment::SlopeLengthToVertex(int k, int alongChord) const {
    const int n = VertexCount();
    if (n <= 1 || k <= 0 || k >= n)
        return 0.0;
    if (alongChord == 1) {
        if (closed)
            return 0.0;
        const CAlignmentVertex& first = vertices.front();
        const CAlignmentVertex& last = vertices.back();
        const double l =
            AbscissaAlong(vertices[static_cast<std::size_t>(k)].plan(), first.plan(), ChordAngle());
        const double chord = PlanDistance3D(first.point(), last.point());
        // Ends that meet in plan give no slope to follow: the plan distance.
        const double rise = chord > kAlignmentSamePoint ? (last.z - first.z) * l / chord : 0.0;
        return std::sqrt(l * l + rise * rise) * lengthScale;
    }
    return segmentSum(k, SegmentSpaceLength) * lengthScale;
}

double CAlignment::ChordLength2D() const {
    if (closed || VertexCount() < 2)
        return 0.0;
    return PlanDistance3D(vertices.front().point(), vertices.back().point()) * lengthScale;
}

double CAlignment::ChordLength3D() const {
    if (closed || VertexCount() < 2)
        return 0.0;
    return Distance3DPoints(vertices.front().point(), vertices.back().point()) * lengthScale;
}

// Callers get 0 for a closed or empty alignment, which they then use as a direction along the x
// axis.
double CAlignment::ChordAngle() const {
    if (closed || vertices.empty())
        return 0.0;
    return PlanAngle3D(vertices.front().point(), vertices.back().point());
}

// An empty alignment leaves the caller's value untouched. A closed one gives its first vertex.
void CAlignment::ChordMidpoint(Point3D& midpoint) const {
    if (vertices.empty())
        return;
    const Point3D a = vertices.front().point();
    const Point3D b = closed ? a : vertices.back().point();
    midpoint = {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0};
}

// Moves p in the direction of the angle until it is level with vertex k. From (0,0) at angle 0
// with the vertex at (3,4), the foot is (3,0). An index out of range gives p back.
void CAlignment::ProjectAlongAngle(Point2D& foot, const Point2D& p, double angle, int k) const {
    if (k < 0 || k >= VertexCount()) {
        foot = p;
        return;
    }
    const CAlignmentVertex& v = vertices[static_cast<std::size_t>(k)];
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double along = (v.x - p.x) * c + (v.y - p.y) * s;
    foot = {p.x + along * c, p.y + along * s};
}

// Bisects the directions back and forward along the alignment at the vertex, using the arcs'
// tangents where the neighbouring segments are curved.
double CAlignment::SectionAngleAt(int index) const {
    const int n = VertexCount();
    if (n < 2 || index < 0 || index >= n)
        return 0.0;
    int previous = index - 1;
    if (index == 0)
        previous = closed ? n - 1 : index;
    int next = index + 1;
    if (index == n - 1)
        next = closed ? 0 : index;
    const CAlignmentVertex& v = vertices[static_cast<std::size_t>(index)];
    const CAlignmentVertex& before = vertices[static_cast<std::size_t>(previous)];
    const CAlignmentVertex& after = vertices[static_cast<std::size_t>(next)];

    // At an open end one neighbour is the vertex itself, so the direction worked out for that side
    // is only a placeholder until it is replaced from the other side.
    double backward = Angle2DPoints(v.plan(), before.plan());
    double forward = Angle2DPoints(v.plan(), after.plan());
    if (IsArcBulge(v.bulge))
        forward = StartTangentAngle(v.plan(), after.plan(), v.bulge);
    // Back along the incoming arc: the start tangent of that arc run the other way.
    if (IsArcBulge(before.bulge))
        backward = StartTangentAngle(v.plan(), before.plan(), -before.bulge);
    // An open alignment's ends carry on straight.
    if (previous == index)
        backward = kPi + forward;
    if (next == index)
        forward = kPi + backward;
    const double r = NormalizeAngle(backward);
    const double t = NormalizeAngle(forward);
    // Half the sum can point to either side of the line. Directions pi and 0 give pi/2, whose
    // opposite is 3pi/2, and the test keeps the one within the turn from r to t.
    const double u = (r + t) / 2.0;
    return AngleInArc(u, r, t) ? u : NormalizeAngle(kPi + u);
}

// Returns 1 when no step runs against the chosen sense, else 0 with the ends of the first one that
// does. Equal positions pass in both senses. Fewer than two vertices count as monotonic.
int CAlignment::CheckMonotonic(const Point2D& p, double angle, Point2D& from, Point2D& to) {
    from = {};
    to = {};
    descending = 0;
    const int n = VertexCount();
    if (n < 2)
        return 1;
    const auto along = [&](int i) {
        return AbscissaAlong(vertices[static_cast<std::size_t>(i)].plan(), p, angle);
    };
    int decreases = 0;
    for (int i = 1; i < n; ++i)
        if (along(i - 1) > along(i))
            ++decreases;
    // The comparison counts vertices, not steps: with 4 vertices, 3 decreasing steps set the
    // descending sense, while 2 leave it ascending.
    if (n - decreases < decreases)
        descending = 1;
    for (int i = 1; i < n; ++i) {
        const double a = along(i - 1);
        const double b = along(i);
        if (descending ? b > a : b < a) {
            from = vertices[static_cast<std::size_t>(i - 1)].plan();
            to = vertices[static_cast<std::size_t>(i)].plan();
            return 0;
        }
    }
    return 1;
}

} // namespace sorvan::plugin
