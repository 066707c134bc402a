#pragma once

#include "PlaneTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sorvan::plugin {

class CPolyline2d;
class EntityBuilder;

// A vertex in space with the bulge of the plan projection of the segment it
// starts.
struct CPolyVertex3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double bulge = 0.0;
};

// A 3-D polyline: vertices in space with bulges and the drawing properties of
// its 3D POLYLINE entity. Everything is zero and empty until Reset.
class CPolyline3d {
public:
    std::u16string layer;
    std::u16string linetype;
    double linetypeScale = 0.0;
    std::int32_t colour = 0;
    std::int32_t plinegen = 0;
    std::int32_t closed = 0;
    std::int32_t hasArcs = 0;
    std::int32_t count = 0;
    std::vector<CPolyVertex3d> vertices;

    // Lifecycle and editing.
    void Reset();
    void Clear();
    // Appends unless the point lies within 1e-8 of the last vertex in space;
    // then the last vertex takes the bulge.
    void AddVertex(double x, double y, double z, double bulge);
    void InsertVertexAt(int index, const Point3D& point, double bulge);
    void DeleteVertex(int index);
    void UpdateHasArcs(double bulge);
    // Joins the straight segment PQ to either end of an open chain: 1 when
    // joined or already there, 0 when it does not touch the chain.
    int AppendSegment(const Point3D& p, const Point3D& q, double t);
    // The first vertex within 1e-8 of P in plan (FindVertexPlan) or in space
    // (FindVertex); -1 when there is none.
    int FindVertexPlan(const Point2D& p) const;
    int FindVertex(const Point3D& p) const;
    void RemoveDuplicateVertices(double t);
    // Makes the vertex at P the first of a closed polyline; mode 1 compares in
    // space, any other in plan.
    void RotateToStartAt(const Point3D& p, int mode);
    void SetClosedIfEndsMeet();
    void CopyProperties(const CPolyline3d& source);
    void CopyPropertiesFrom2d(const CPolyline2d& source);

    // Shapes and output.
    // The vertices become points of an ellipse at height z, semi-axis a along
    // its own x axis turned by `rotation`, from polar angle `start` to `end`.
    void MakeEllipse(double cx, double cy, double z, double a, double b, double rotation,
                     double start, double end);
    // Every arc becomes chords whose heights follow the segment's chord.
    void FlattenArcs();
    // The 3x3 matrix m1..m9 applied to every vertex; order 1 reads it by rows,
    // any other by columns.
    void Transform(double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                   double m8, double m9, int order);
    // A 3D POLYLINE entity with its vertices, straight; callers flatten arcs
    // first.
    void Draw(EntityBuilder& drawing) const;

private:
    bool isClosed() const { return closed != 0; }
    Point3D at(std::size_t index) const {
        return {vertices[index].x, vertices[index].y, vertices[index].z};
    }
    void syncCount() { count = static_cast<std::int32_t>(vertices.size()); }
};

} // namespace sorvan::plugin
