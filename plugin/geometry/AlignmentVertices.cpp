// The alignment's properties and vertex list.
#include "Alignment.h"
#include "AlignmentSegments.h"

#include "ArcRange.h"
#include "BulgeArcs.h"
#include "PlaneDistances.h"
#include "VertexTolerances.h"

#include <algorithm>
#include <cmath>

namespace sorvan::plugin {

namespace {

constexpr double kSmallestLengthScale = 0.9;
constexpr double kLargestLengthScale = 1.1;

bool coincide(const CAlignmentVertex& a, const CAlignmentVertex& b) {
    return SamePoint3D(a.point(), b.point(), kAlignmentSamePoint);
}

} // namespace

void CAlignment::Reset(double scale) {
    Clear();
    stations.clear();
    layer = std::u16string();
    linetype = std::u16string();
    linetypeScale = 1.0;
    // Written so that a scale that is not a number becomes 1 as well.
    lengthScale = scale >= kSmallestLengthScale && scale <= kLargestLengthScale ? scale : 1.0;
    colour = 256;
    linetypeGeneration = 0;
    closed = 0;
    flat = 0;
}

// The properties, the closed flag and the stations survive, so an alignment can be refilled
// without setting them up again.
void CAlignment::Clear() {
    vertices.clear();
    allMatched = 0;
    descending = 0;
    hasArcs = 0;
    firstUnmatched = {};
    extentsMin = {};
    extentsMax = {};
}

// Only raises the flag: a straight segment added after an arc must not hide that arc. Clear lowers
// it.
void CAlignment::SetHasArcsFrom(double bulge) {
    if (IsArcBulge(bulge))
        hasArcs = 1;
}

// The bulge is noted before the test for a repeated point, because a dropped point hands its bulge
// to the kept vertex and may still bring in an arc.
void CAlignment::AddVertex(double x, double y, double z, double bulge) {
    SetHasArcsFrom(bulge);
    CAlignmentVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.bulge = bulge;
    // A repeated point is dropped; its bulge is that of the segment after it,
    // which now starts at the kept vertex.
    if (!vertices.empty() && coincide(vertices.back(), v)) {
        vertices.back().bulge = bulge;
        return;
    }
    vertices.push_back(std::move(v));
}

// A negative count empties the list; vertices gained by growing are default ones, to be filled
// through SetVertex.
void CAlignment::SetVertexCount(int n) {
    vertices.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
}

void CAlignment::RemoveVertex(int index) {
    if (index >= 0 && index < VertexCount())
        vertices.erase(vertices.begin() + index);
}

void CAlignment::SetVertex(int index, const Point3D& point, double bulge) {
    if (index < 0 || index >= VertexCount())
        return;
    CAlignmentVertex& v = vertices[static_cast<std::size_t>(index)];
    v.x = point.x;
    v.y = point.y;
    v.z = point.z;
    v.bulge = bulge;
}

void CAlignment::RemoveDuplicateVertices() {
    // The pairs before `resume` were found apart and have not changed since.
    std::size_t resume = 1;
    while (vertices.size() > 1) {
        // Tested again on each pass, because erasing vertex 0 changes the front.
        if (closed && coincide(vertices.back(), vertices.front())) {
            vertices.pop_back();
            continue;
        }
        std::size_t i = resume;
        while (i < vertices.size() && !coincide(vertices[i - 1], vertices[i]))
            ++i;
        if (i == vertices.size())
            return;
        // The earlier of the pair goes, since its segment has no length and the later one's bulge
        // shapes the segment that remains. With i = 3, erasing vertex 2 makes the old 1 and 3
        // neighbours, so the search resumes at 2.
        vertices.erase(vertices.begin() + static_cast<std::ptrdiff_t>(i - 1));
        resume = i > 1 ? i - 1 : 1;
    }
}

// The extents only grow here, so they must already hold a real point; the zeros left by Clear
// would pull in the origin.
void CAlignment::WidenExtents(const Point3D& p) {
    extentsMin = {std::min(extentsMin.x, p.x), std::min(extentsMin.y, p.y),
                  std::min(extentsMin.z, p.z)};
    extentsMax = {std::max(extentsMax.x, p.x), std::max(extentsMax.y, p.y),
                  std::max(extentsMax.z, p.z)};
}

void CAlignment::ComputeExtents() {
    if (vertices.empty())
        return;
    const int n = VertexCount();
    const int first = closed ? n - 1 : 0;
    extentsMin = extentsMax = vertices[static_cast<std::size_t>(first)].point();
    for (int step = 0; step < n; ++step) {
        const int i = closed ? (n - 1 + step) % n : step;
        const CAlignmentVertex& v = vertices[static_cast<std::size_t>(i)];
        WidenExtents(v.point());
        if (!closed && i == n - 1)
            break;
        const CAlignmentVertex& end = vertices[static_cast<std::size_t>(segmentEnd(i))];
        Arc arc;
        if (!IsArcBulge(v.bulge) || !ArcFromBulge(v.plan(), end.plan(), v.bulge, arc))
            continue;
        // An arc reaches furthest at its ends or where it passes 0, 90, 180 or 270 degrees from
        // its centre. From (0,0) to (2,0) with bulge 1 it passes (1,-1) at 270 degrees, so the
        // lowest y is -1, not 0.
        for (int quarter = 0; quarter < 4; ++quarter) {
            const double direction = quarter * kPi / 2.0;
            if (!DirectionOnArc(arc, direction))
                continue;
            const double x = arc.centre.x + arc.radius * std::cos(direction);
            const double y = arc.centre.y + arc.radius * std::sin(direction);
            // extentsMin.z lies within the extents already, so this plan point leaves the heights
            // alone.
            WidenExtents({x, y, extentsMin.z});
        }
    }
}

int CAlignment::EndsMeet() const {
    return !vertices.empty() &&
                   SamePoint3D(vertices.front().point(), vertices.back().point(), kEndsMeet)
               ? 1
               : 0;
}

// The vertex where the last segment ends: 0 when closed, -1 for an open empty list.
int CAlignment::LastVertexIndex() const {
    return closed ? 0 : VertexCount() - 1;
}

// Wraps to 0 after the last vertex without looking at `closed`; for an open alignment the caller
// must stop before that.
int CAlignment::segmentEnd(int i) const {
    return i + 1 < VertexCount() ? i + 1 : 0;
}

// Two closed vertices count as two segments, out and back, each with its own bulge.
int CAlignment::segmentCount() const {
    const int n = VertexCount();
    if (n < 2)
        return 0;
    return closed ? n : n - 1;
}

// Heights are ignored here, and the lowest matching index wins.
int CAlignment::FindVertex(const Point3D& point) const {
    for (int i = 0; i < VertexCount(); ++i)
        if (SamePoint2D(vertices[static_cast<std::size_t>(i)].plan(), point.plan(),
                        kAlignmentSamePoint))
            return i;
    return -1;
}

int CAlignment::FindVertexAt3D(const Point3D& point) const {
    for (int i = 0; i < VertexCount(); ++i)
        if (SamePoint3D(vertices[static_cast<std::size_t>(i)].point(), point, kAlignmentSamePoint))
            return i;
    return -1;
}

// The match with the lowest index in this alignment wins, then the lowest in `other`; without one
// both indices become -1.
int CAlignment::FindCommonVertex(const CAlignment& other, double tolerance, int& i, int& j) const {
    for (int a = 0; a < VertexCount(); ++a)
        for (int b = 0; b < other.VertexCount(); ++b)
            if (SamePoint3D(vertices[static_cast<std::size_t>(a)].point(),
                            other.vertices[static_cast<std::size_t>(b)].point(), tolerance)) {
                i = a;
                j = b;
                return 1;
            }
    i = -1;
    j = -1;
    return 0;
}

} // namespace sorvan::plugin
