#pragma once

#include "PlaneTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sorvan::plugin {

class EntityBuilder;

// A plan vertex with the bulge of the segment it starts; `value` is carried
// along untouched and `tag` is 1 for vertices inserted at intersections.
struct CPolyVertex2d {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
    double value = 0.0;
    std::int32_t tag = 0;
};

// A point on the polyline with the direction of its segment.
struct CPolylineMark {
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
};

// Where a search line met the polyline: kind 1 the anchor itself, 2 a box edge.
struct CPolylineHit {
    double x = 0.0;
    double y = 0.0;
    double distance = 0.0;
    std::int16_t kind = 0;
    std::int32_t segmentIndex = 0;
    double value = 0.0;
};

// A point of a run along the polyline: 0 vertex, 1 anchor, 2 toggle.
struct CRunPoint {
    double x = 0.0;
    double y = 0.0;
    std::int16_t kind = 0;
};

// The in-memory copy of a lightweight polyline: plan vertices with bulges and
// the drawing properties of its entity. The measures (extents, centre, length,
// area) hold only after their compute call; editing does not update them.
class CPolyline2d {
public:
    std::vector<CRunPoint> runs;
    std::u16string layer;
    std::u16string linetype;
    double linetypeScale = 0.0;
    std::int32_t colour = 0;
    double thickness = 0.0;
    double elevation = 0.0;
    double constantWidth = 0.0;
    std::int32_t plinegen = 0;
    std::int32_t closed = 0;
    std::int32_t hasArcs = 0;
    std::int32_t count = 0;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    double labelX = 0.0;
    double labelY = 0.0;
    double labelAngle = 0.0;
    double length = 0.0;
    double area = 0.0;
    std::vector<CPolyVertex2d> vertices;
    std::vector<CPolylineMark> marks;
    std::vector<CPolylineHit> hits;

    // Lifecycle and editing.
    void Reset();
    void Clear();
    // Appends unless the point lies within 1e-8 of the last vertex; then the
    // last vertex takes the bulge.
    void AddVertex(double x, double y, double bulge, double value, std::int32_t tag);
    void InsertVertexAt(int index, const Point2D& point, double bulge, double value,
                        std::int32_t tag);
    void DeleteVertex(int index);
    void SetVertexCount(int n);
    void SetVertex(int index, double x, double y, double bulge, double value, std::int32_t tag);
    void SetVertex(int index, const Point2D& point, double bulge, double value, std::int32_t tag);
    void UpdateHasArcs(double bulge);
    void AppendVertexRange(const CPolyline2d& source, int a, int b, bool dropTags);
    // Joins the straight segment PQ to either end of an open chain: 1 when
    // joined or already there, 0 when it does not touch the chain.
    int AppendSegment(const Point2D& p, const Point2D& q, double t);
    void CopyFrom(const CPolyline2d& source);
    void CopyProperties(const CPolyline2d& source);
    void Translate(double dx, double dy);
    // The 3x3 matrix m1..m9 applied to (x, y, elevation); order 1 reads it by
    // rows, any other by columns.
    void Transform(double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                   double m8, double m9, int order);
    int Reverse();
    void ReverseIfEndsHighest();
    void RotateToStartAt(const Point2D& p);
    int NextIndex(int index) const;
    int PrevIndex(int index) const;
    void SetClosedIfEndsMeet();

    // Measures, clean-up and output.
    void ComputeExtents();
    void ExtendExtents(const Point2D& point);
    void ComputeLength();
    void ComputeArea();
    void RemoveDuplicateVertices(double t);
    void Simplify(double t);
    void FlattenArcs();
    void Draw(EntityBuilder& drawing) const;
    void DrawTemporary(EntityBuilder& drawing, int highlight) const;

    // Gaps around label boxes: hits of the segments with the box K0..K3 and
    // its anchor A, the run list of vertices and hits in travel order, and
    // the runs outside the boxes drawn as open polylines (arcs as chords).
    void RegisterBoxHits(const Point2D& k0, const Point2D& k1, const Point2D& k2, const Point2D& k3,
                         const Point2D& anchor);
    int BuildRunList();
    void DrawRuns(EntityBuilder& drawing) const;

    // Derived geometry. The offset at |d| towards P's side, computed by the
    // host: 1 when the result received vertices.
    int OffsetTo(const Point2D& p, double d, CPolyline2d& result, EntityBuilder& host) const;
    // The point at d beside vertex 0, left of the first segment for side 1.
    void PointBesideStart(double d, int side, Point2D& point) const;
    // Marks every `spacing` along the chords (the length must be computed);
    // an open polyline's last mark is dropped when the remainder is at most
    // `minimumRemainder`.
    void PlaceMarks(double spacing, double minimumRemainder);
    void MarkOpenEnds();
    // The width of a closed polyline through P in the direction, or 0 (the
    // extents must be computed).
    double WidthThroughPoint(const Point2D& p, double angle) const;

    // The label point inside the outline nearest its centre and a label
    // angle along its longer near side, readable under the view twist (the
    // extents must be computed).
    void ComputeLabelPlacement(double viewTwist);
    // Moves P and D onto the border of the extents, pushes them outward and
    // gives E1 and E2 further out (the extents must be computed).
    void StretchLineToExtents(Point2D& p, Point2D& d, Point2D& e1, Point2D& e2) const;

    // Queries. Segments are walked in travel order: a closed polyline's closing
    // segment first. Indices are -1 when there is none to give.
    // 1 and the first crossing of PQ in travel order (not the nearest to P).
    int IntersectSegment(const Point2D& p, const Point2D& q, Point2D& crossing) const;
    // `EdgeCrossing` for the straight edge from vertex i to the next one; 0 when
    // there is no next vertex (the closing edge counts for a closed polyline).
    int EdgeCrossingAt(int index, const Point2D& p, const Point2D& q, Point2D& crossing) const;
    // Mode 0 straight segments (outputs start and end), mode 1 arc segments
    // (outputs P moved onto the circle and the centre).
    int FindSegmentAt(const Point2D& p, double t, int mode, Point2D& first, Point2D& second) const;
    int IsOnBoundary(const Point2D& p) const;
    // 1 inside, 0 on the boundary, -1 outside; an open polyline has no inside.
    std::int16_t ContainsPoint(const Point2D& p, double t) const;
    // Left of or on the nearest segment; at the last vertex of an open polyline
    // the segment ending there decides.
    int SideOfNearestSegment(const Point2D& p) const;
    // The start index of the straight segment whose foot is nearest to P; with
    // `extend` an open polyline's end segments reach beyond their ends.
    int ProjectPoint(const Point2D& p, int extend, double t, Point2D& foot) const;
    // The start of the nearest segment, or a vertex that lies nearer still.
    int NearestVertexOrSegment(const Point2D& p) const;
    int NearestVertexOnSegment(const Point2D& p, const Point2D& a, const Point2D& b,
                               double minimumDistance, Point2D& vertex) const;
    int FindVertex(const Point2D& p) const;
    int FindVertexWithTag(const Point2D& p, std::int32_t tag) const;
    int FindVertexForward(const Point2D& p, int start, std::int32_t tag) const;
    int FindVertexBackward(const Point2D& p, int start, std::int32_t tag) const;
    // The first vertex with the tag from j up (down), when the way from vertex i
    // to vertex j starts inside or on `other`.
    int FindTagForwardInside(int i, int j, std::int32_t tag, const CPolyline2d& other) const;
    int FindTagBackwardInside(int i, int j, std::int32_t tag, const CPolyline2d& other) const;
    // Cutting. Inserts the crossings of the segment AB as vertices.
    void SplitAtSegment(const Point2D& a, const Point2D& b);
    // Inserts P as a vertex on the first segment it lies on (arcs keep their circle).
    void InsertPointOnSegment(const Point2D& p);
    // 1 and the kept part of a closed polyline cut by the segment PQ, starting
    // in `state` (1 keeps vertex 0's side); 0 and an empty result otherwise.
    int ClipByLine(const Point2D& p, const Point2D& q, int state, std::int16_t& crossings,
                   CPolyline2d& result) const;
    int IsStraight(double t) const;
    // 1 when two straight segments lying on AB overlap.
    int HasOverlapOnLine(const Point2D& a, const Point2D& b) const;

private:
    bool isClosed() const { return closed != 0; }
    Point2D at(std::size_t index) const { return {vertices[index].x, vertices[index].y}; }
    // The segments walked: none below two vertices, the closing one included
    // for a closed polyline.
    std::size_t segmentCount() const {
        const std::size_t n = vertices.size();
        return n < 2 ? 0 : (isClosed() ? n : n - 1);
    }
    Point2D segmentEnd(std::size_t index) const { return at((index + 1) % vertices.size()); }
    // The start index of the k-th segment in travel order.
    std::size_t travelSegment(std::size_t k) const {
        return isClosed() ? (k + vertices.size() - 1) % vertices.size() : k;
    }
    bool segmentHolds(std::size_t index, const Point2D& p) const;
    int findTagInside(int i, int j, std::int32_t tag, const CPolyline2d& other, int step) const;
    void emptyLists();
    void drawRun(EntityBuilder& drawing, const std::vector<CRunPoint>& points) const;
    void syncCount() { count = static_cast<std::int32_t>(vertices.size()); }
    bool mergeAt(std::size_t b, std::size_t c, std::size_t g, double t);
};

// 1 and where the edge AB meets the segment PQ; a crossing at B does not count
// and A counts when it lies on the line PQ, so consecutive edges report a
// shared vertex once.
int EdgeCrossing(const Point2D& a, const Point2D& b, const Point2D& p, const Point2D& q,
                 Point2D& crossing);

// 1 and the first crossing of PQ with the straight segments of the polyline
// but its last one; a crossing at Q is passed over, and P counts when it lies
// on a segment's line.
int FirstCrossingBeforeLast(const Point2D& p, const Point2D& q, CPolyline2d polyline,
                            Point2D& crossing);

} // namespace sorvan::plugin
