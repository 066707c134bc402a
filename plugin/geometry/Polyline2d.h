#pragma once

#include "PlaneTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plugin {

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
    void emptyLists();
    void syncCount() { count = static_cast<std::int32_t>(vertices.size()); }
    bool mergeAt(std::size_t b, std::size_t c, std::size_t g, double t);
};

} // namespace plugin
