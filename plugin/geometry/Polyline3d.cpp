/*
 * Edits the vertex list of a 3-D polyline and keeps two fields in step with it: count, refreshed
 * whenever the list grows or shrinks, and hasArcs, raised by a bulge and lowered by Clear.
 * Joining, clean-up and rotation are left to the shared chain templates, which get their position
 * tests and edits as lambdas. AddVertex merges a repeated point, while InsertVertexAt takes the
 * point as given.
 */
#include "Polyline3d.h"

#include "BulgeArcs.h"
#include "PlaneDistances.h"
#include "Polyline2d.h"
#include "PolylineChains.h"
#include "VertexTolerances.h"

#include <cmath>

namespace sorvan::plugin {

namespace {

bool samePlace(const CPolyVertex3d& v, const Point3D& p, double t) {
    return SamePoint3D({v.x, v.y, v.z}, p, t);
}

// The properties both kinds of polyline carry; `closed` included.
template <typename Source> void copyDrawingProperties(CPolyline3d& target, const Source& source) {
    target.layer = source.layer;
    target.linetype = source.linetype;
    target.linetypeScale = source.linetypeScale;
    target.colour = source.colour;
    target.plinegen = source.plinegen;
    target.closed = source.closed;
}

} // namespace

// Clear keeps the drawing properties, so they get their defaults here; 256 is the colour by layer.
void CPolyline3d::Reset() {
    Clear();
    layer.clear();
    linetype.clear();
    linetypeScale = 1.0;
    colour = 256;
    plinegen = 0;
    closed = 0;
}

// `closed` and the drawing properties survive, which lets FlattenArcs refill the list of a closed
// polyline.
void CPolyline3d::Clear() {
    vertices.clear();
    hasArcs = 0;
    count = 0;
}

// The flag is never lowered here: after the last arc's vertex is deleted it still reads 1.
void CPolyline3d::UpdateHasArcs(double bulge) {
    if (std::fabs(bulge) > kStraightBulge)
        hasArcs = 1;
}

void CPolyline3d::AddVertex(double x, double y, double z, double bulge) {
    UpdateHasArcs(bulge);
    // A repeated point is dropped; its bulge is that of the segment after it,
    // which now starts at the kept vertex.
    if (!vertices.empty() && samePlace(vertices.back(), {x, y, z}, kSameVertex)) {
        vertices.back().bulge = bulge;
        return;
    }
    vertices.push_back({x, y, z, bulge});
    syncCount();
}

void CPolyline3d::InsertVertexAt(int index, const Point3D& point, double bulge) {
    UpdateHasArcs(bulge);
    // The index may run from 0 to count; count itself appends.
    vertices.insert(vertices.begin() + index, {point.x, point.y, point.z, bulge});
    syncCount();
}

void CPolyline3d::DeleteVertex(int index) {
    vertices.erase(vertices.begin() + index);
    syncCount();
}

// The end of the chain is tried before its start. With (0,0,0), (1,0,0) in the list and PQ from
// (2,0,0) to (1,0,0), Q meets the last vertex, so P is appended. A lone vertex accepts no segment
// and gives 0.
int CPolyline3d::AppendSegment(const Point3D& p, const Point3D& q, double t) {
    return JoinSegmentToChain(
        vertices.size(), [&](std::size_t i) { return at(i); }, p, q,
        [t](const Point3D& a, const Point3D& b) { return SamePoint3D(a, b, t); },
        [&](const Point3D& v) { AddVertex(v.x, v.y, v.z, 0.0); },
        [&](const Point3D& v) { InsertVertexAt(0, v, 0.0); });
}

// Heights are ignored: with (1,1,0) and (1,1,5) in the list, a search for (1,1) gives 0, while
// FindVertex finds (1,1,5) at 1.
int CPolyline3d::FindVertexPlan(const Point2D& p) const {
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (SamePointXY(vertices[i].x, vertices[i].y, p, kSameVertex))
            return static_cast<int>(i);
    return -1;
}

int CPolyline3d::FindVertex(const Point3D& p) const {
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (samePlace(vertices[i], p, kSameVertex))
            return static_cast<int>(i);
    return -1;
}

// Of two neighbours the earlier goes, so the bulge of the segment that really follows is kept, as
// in AddVertex.
void CPolyline3d::RemoveDuplicateVertices(double t) {
    RemoveCoincidentVertices(vertices, isClosed(),
                             [t](const CPolyVertex3d& a, const CPolyVertex3d& b) {
                                 return samePlace(a, {b.x, b.y, b.z}, t);
                             });
    syncCount();
}

// Bulges move with their vertices, so each segment keeps its shape; the length is unchanged and
// count needs no refresh.
void CPolyline3d::RotateToStartAt(const Point3D& p, int mode) {
    RotateRingToFirstMatch(vertices, isClosed(), [&](const CPolyVertex3d& v) {
        return mode == 1 ? samePlace(v, p, kSameVertex)
                         : SamePointXY(v.x, v.y, p.plan(), kSameVertex);
    });
}

// Ends that lie apart also reopen a closed polyline. A repeated last vertex stays in the list;
// Draw skips it.
void CPolyline3d::SetClosedIfEndsMeet() {
    if (vertices.empty())
        return;
    closed = samePlace(vertices.back(), at(0), kEndsMeet) ? 1 : 0;
}

void CPolyline3d::CopyProperties(const CPolyline3d& source) {
    copyDrawingProperties(*this, source);
}

void CPolyline3d::CopyPropertiesFrom2d(const CPolyline2d& source) {
    copyDrawingProperties(*this, source);
}

} // namespace sorvan::plugin
