// Transforming the alignment, replacing its arcs by chords and drawing it.
#include "Alignment.h"
#include "AlignmentSegments.h"

#include "EntityBuilder.h"
#include "PlaneDistances.h"

namespace sorvan::plugin {

namespace {

// A closed alignment whose last vertex repeats the first within this is drawn
// without the repeat.
constexpr double kRepeatedClosingVertex = 1e-6;
// The vertex flag of a 3-D polyline's vertices.
constexpr int k3DPolylineVertex = 32;

} // namespace

// Applies a 3 by 3 matrix without a shift. With `rowOrder` 1 the values m1 to m3 are its first
// row, otherwise its first column. If m2 is 1 and the rest 0, (0,5,0) becomes (5,0,0) in row order
// and (0,0,0) otherwise. Bulges are not changed.
void CAlignment::Transform(double m1, double m2, double m3, double m4, double m5, double m6,
                           double m7, double m8, double m9, int rowOrder) {
    for (CAlignmentVertex& v : vertices) {
        // The old coordinates are copied because each new one needs all three.
        const double x = v.x;
        const double y = v.y;
        const double z = v.z;
        if (rowOrder == 1) {
            v.x = m1 * x + m2 * y + m3 * z;
            v.y = m4 * x + m5 * y + m6 * z;
            v.z = m7 * x + m8 * y + m9 * z;
        } else {
            v.x = m1 * x + m4 * y + m7 * z;
            v.y = m2 * x + m5 * y + m8 * z;
            v.z = m3 * x + m6 * y + m9 * z;
        }
    }
    // Cleared whatever the matrix, so Draw then makes a 3-D polyline.
    flat = 0;
}

void CAlignment::FlattenArcs() {
    if (VertexCount() < 2 || hasArcs != 1)
        return;
    std::vector<Point3D> points;
    points.reserve(vertices.size());
    const int n = VertexCount();
    for (int i = 0; i < n; ++i) {
        const CAlignmentVertex& v = vertices[static_cast<std::size_t>(i)];
        points.push_back(v.point());
        if (!closed && i == n - 1)
            break;
        const ArcChordPoints chords(v, vertices[static_cast<std::size_t>(segmentEnd(i))]);
        for (int j = 1; j <= chords.count(); ++j)
            points.push_back(chords.at(j));
    }
    // The new points are complete before this, since the chords are read from the vertices being
    // dropped.
    Clear();
    vertices.reserve(points.size());
    for (const Point3D& p : points)
        AddVertex(p.x, p.y, p.z, 0.0);
}

// Returns 1 when an entity was built and 0 for fewer than two vertices. Dropping the repeated
// closing vertex changes the alignment itself, so the count is read after it.
int CAlignment::Draw(EntityBuilder& builder) {
    if (closed && VertexCount() > 1 &&
        SamePoint3D(vertices.back().point(), vertices.front().point(), kRepeatedClosingVertex))
        SetVertexCount(VertexCount() - 1);
    const int n = VertexCount();
    if (n < 2)
        return 0;
    if (flat) {
        // The vertices share one level: the polyline's elevation.
        builder.BeginLwPolyline(n, layer, linetype, linetypeScale, colour, vertices.front().z, 0.0,
                                0.0, linetypeGeneration, closed);
        for (const CAlignmentVertex& v : vertices)
            builder.AddLwPolylineVertex(v.x, v.y, v.bulge, 0.0);
        builder.EndLwPolyline();
        return 1;
    }
    // The vertices made below carry no bulge, so arcs are drawn as chords here, while the flat
    // form above keeps them as bulges.
    builder.BeginPolyline(layer, linetype, linetypeScale, colour, 0.0, 0.0, 0.0, closed, 1,
                          linetypeGeneration, 0);
    const auto vertex = [&builder](const Point3D& p) {
        builder.MakeVertex(p.x, p.y, p.z, 0.0, 0.0, k3DPolylineVertex);
    };
    if (!hasArcs) {
        for (const CAlignmentVertex& v : vertices)
            vertex(v.point());
    } else {
        for (int i = 0; i < segmentCount(); ++i) {
            const CAlignmentVertex& v = vertices[static_cast<std::size_t>(i)];
            vertex(v.point());
            const ArcChordPoints chords(v, vertices[static_cast<std::size_t>(segmentEnd(i))]);
            for (int j = 1; j <= chords.count(); ++j)
                vertex(chords.at(j));
        }
        // The loop writes the start of each segment, so the last vertex of an open alignment is
        // still due. A closed one has started its closing segment there already.
        if (!closed)
            vertex(vertices.back().point());
    }
    builder.MakeSeqEnd();
    return 1;
}

} // namespace sorvan::plugin
