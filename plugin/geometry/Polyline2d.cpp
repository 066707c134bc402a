/*
 * Edits the vertex list of a polyline: filling, copying, moving, reversing and stepping round it.
 * A bulge belongs to the segment that starts at its vertex, so a change of order or neighbours
 * affects what it describes. `count` repeats the size of `vertices`, and NextIndex and PrevIndex
 * rely on it, so code that edits the list directly must keep it in step. `hasArcs` is raised as
 * vertices are written and returns to 0 when the lists are emptied.
 */
#include "Polyline2d.h"

#include "BulgeArcs.h"
#include "MatrixTransform.h"
#include "PlaneDistances.h"
#include "PolylineChains.h"
#include "VertexTolerances.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sorvan::plugin {

void CPolyline2d::emptyLists() {
    vertices.clear();
    marks.clear();
    hits.clear();
    runs.clear();
    hasArcs = 0;
    count = 0;
    labelAngle = 0.0;
    length = 0.0;
    area = 0.0;
}

void CPolyline2d::Reset() {
    emptyLists();
    layer.clear();
    linetype.clear();
    linetypeScale = 1.0;
    colour = 256;
    thickness = 0.0;
    elevation = 0.0;
    constantWidth = 0.0;
    plinegen = 0;
    closed = 0;
    minX = minY = maxX = maxY = 0.0;
    centreX = centreY = 0.0;
}

// Unlike Reset, keeps the drawing properties, the closed flag and the extents, so the polyline can
// be refilled with the same settings.
void CPolyline2d::Clear() {
    emptyLists();
}

void CPolyline2d::UpdateHasArcs(double bulge) {
    if (std::fabs(bulge) > kStraightBulge)
        hasArcs = 1;
}

void CPolyline2d::AddVertex(double x, double y, double bulge, double value, std::int32_t tag) {
    UpdateHasArcs(bulge);
    // A repeated point is dropped; its bulge is that of the segment after it,
    // which now starts at the kept vertex.
    if (!vertices.empty() && SamePointXY(x, y, at(vertices.size() - 1), kSameVertex)) {
        // With (0,0) and (5,0) stored, adding (5,0) again with bulge 1 leaves two vertices and
        // curves the segment from (5,0); the new value and tag are lost.
        vertices.back().bulge = bulge;
        return;
    }
    vertices.push_back({x, y, bulge, value, tag});
    syncCount();
}

// The index may run from 0 to the vertex count. Neighbours are not compared and the bulge before
// the new vertex stays, so a caller that splits an arc sets that one itself.
void CPolyline2d::InsertVertexAt(int index, const Point2D& point, double bulge, double value,
                                 std::int32_t tag) {
    UpdateHasArcs(bulge);
    vertices.insert(vertices.begin() + index, {point.x, point.y, bulge, value, tag});
    syncCount();
}

void CPolyline2d::DeleteVertex(int index) {
    vertices.erase(vertices.begin() + index);
    syncCount();
}

void CPolyline2d::SetVertexCount(int n) {
    vertices.resize(static_cast<std::size_t>(std::max(n, 0)));
    syncCount();
}

void CPolyline2d::SetVertex(int index, double x, double y, double bulge, double value,
                            std::int32_t tag) {
    UpdateHasArcs(bulge);
    vertices[static_cast<std::size_t>(index)] = {x, y, bulge, value, tag};
}

void CPolyline2d::SetVertex(int index, const Point2D& point, double bulge, double value,
                            std::int32_t tag) {
    SetVertex(index, point.x, point.y, bulge, value, tag);
}

void CPolyline2d::AppendVertexRange(const CPolyline2d& source, int a, int b, bool dropTags) {
    const int n = static_cast<int>(source.vertices.size());
    if (n == 0 || a < 0 || b < 0 || a >= n || b >= n)
        return;
    // A copy, so that a polyline may append a range of its own.
    const std::vector<CPolyVertex2d> from = source.vertices;
    const int step = a <= b ? 1 : -1;
    // The end is tested after appending, so b is included and a equal to b yields one vertex.
    for (int i = a;; i += step) {
        const CPolyVertex2d& v = from[static_cast<std::size_t>(i)];
        AddVertex(v.x, v.y, v.bulge, v.value, dropTags ? 0 : v.tag);
        if (i == b)
            break;
    }
}

int CPolyline2d::AppendSegment(const Point2D& p, const Point2D& q, double t) {
    return JoinSegmentToChain(
        vertices.size(), [&](std::size_t i) { return at(i); }, p, q,
        [t](const Point2D& a, const Point2D& b) { return SamePoint2D(a, b, t); },
        [&](const Point2D& v) { AddVertex(v.x, v.y, 0.0, 0.0, 0); },
        [&](const Point2D& v) { InsertVertexAt(0, v, 0.0, 0.0, 0); });
}

void CPolyline2d::CopyProperties(const CPolyline2d& source) {
    layer = source.layer;
    linetype = source.linetype;
    linetypeScale = source.linetypeScale;
    colour = source.colour;
    thickness = source.thickness;
    elevation = source.elevation;
    constantWidth = source.constantWidth;
    plinegen = source.plinegen;
    closed = source.closed;
}

void CPolyline2d::CopyFrom(const CPolyline2d& source) {
    if (&source == this)
        return;
    emptyLists();
    CopyProperties(source);
    // AddVertex rebuilds `count` and `hasArcs` and merges coinciding neighbours, so the copy may
    // have fewer vertices than the source.
    for (const CPolyVertex2d& v : source.vertices)
        AddVertex(v.x, v.y, v.bulge, v.value, v.tag);
}

void CPolyline2d::Translate(double dx, double dy) {
    for (CPolyVertex2d& v : vertices) {
        v.x += dx;
        v.y += dy;
    }
}

void CPolyline2d::Transform(double m1, double m2, double m3, double m4, double m5, double m6,
                            double m7, double m8, double m9, int order) {
    if (vertices.empty())
        return;
    const std::array<double, 9> matrix = {m1, m2, m3, m4, m5, m6, m7, m8, m9};
    double zSum = 0.0;
    for (CPolyVertex2d& v : vertices) {
        // Every vertex is transformed at the old elevation, and the mean of the resulting heights
        // becomes the new one: 4 and 6 give 5.
        const Point3D moved = ApplyMatrix(matrix, order, {v.x, v.y, elevation});
        v.x = moved.x;
        v.y = moved.y;
        zSum += moved.z;
    }
    elevation = zSum / static_cast<double>(vertices.size());
}

int CPolyline2d::Reverse() {
    const std::size_t n = vertices.size();
    if (n < 2)
        return count;
    std::reverse(vertices.begin(), vertices.end());
    // For A, B, C with bulges 1, 2, 3 the new order C, B, A gets -2, -1, -3: each bulge moves to
    // the other end of its segment and changes sign with the direction. The first value is saved
    // because the loop overwrites it.
    const double firstBulge = vertices[0].bulge;
    for (std::size_t k = 0; k + 1 < n; ++k)
        vertices[k].bulge = -vertices[k + 1].bulge;
    vertices[n - 1].bulge = -firstBulge;
    return count;
}

void CPolyline2d::ReverseIfEndsHighest() {
    if (isClosed() || vertices.size() < 2)
        return;
    const auto highest =
        std::max_element(vertices.begin(), vertices.end(),
                         [](const CPolyVertex2d& a, const CPolyVertex2d& b) { return a.y < b.y; });
    if (highest == vertices.end() - 1)
        Reverse();
}

void CPolyline2d::RotateToStartAt(const Point2D& p) {
    RotateRingToFirstMatch(vertices, isClosed(), [&](const CPolyVertex2d& v) {
        return SamePointXY(v.x, v.y, p, kSameVertex);
    });
}

// An open polyline does not wrap: with four vertices, index 3 gives 0 when closed but 4, one past
// the end, when open. An index out of range comes back unchanged.
int CPolyline2d::NextIndex(int index) const {
    if (count < 2 || index < 0 || index >= count)
        return index;
    if (index == count - 1 && isClosed())
        return 0;
    return index + 1;
}

int CPolyline2d::PrevIndex(int index) const {
    if (count < 2 || index < 0 || index >= count)
        return index;
    if (index == 0 && isClosed())
        return count - 1;
    return index - 1;
}

void CPolyline2d::SetClosedIfEndsMeet() {
    if (vertices.empty())
        return;
    // This also opens a polyline whose ends lie apart. A last vertex that meets the first stays in
    // the list.
    closed = SamePoint2D(at(0), at(vertices.size() - 1), kEndsMeet) ? 1 : 0;
}

} // namespace sorvan::plugin
