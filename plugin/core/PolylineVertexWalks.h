// How line entities are read: their drawing properties, which VERTEX
// entities of a POLYLINE count, the vertices of a held LWPOLYLINE list, and
// vertices in an entity's own coordinate system taken into world.
#pragma once

#include "CadSdk.h"
#include "EntityAccess.h"
#include "PlaneTypes.h"

#include <string>

namespace sorvan::plugin {

// The drawing properties of a line entity as the plug-in's lines keep them.
struct LineEntityProperties {
    std::u16string layer;
    std::u16string linetype;
    // 1.0 in place of a scale of 0.
    double linetypeScale = 1.0;
    // Bit 128 of group 70; 0 for a LINE.
    int plinegen = 0;
    int colour = 256;
};

// The properties of the held entity.
LineEntityProperties ReadLineEntityProperties(bool isLine);

// POLYLINE kinds (PolylineKind).
inline constexpr int kPlainPolylineKind = 0;
inline constexpr int kCurveFitPolylineKind = 1;
inline constexpr int kSplineFitPolylineKind = 2;
inline constexpr int kSplineFit3dPolylineKind = 3;
inline constexpr int k3dPolylineKind = 4;
inline constexpr int kPolygonMeshKind = 5;
inline constexpr int kPolyfaceMeshKind = 6;
inline constexpr int kSmoothedMeshKind = 7;

// Whether a VERTEX with these flags belongs to the line a POLYLINE of the kind
// shows: every vertex of a plain, curve-fit or 3-D polyline, only the fitted
// points of a spline-fit one, none of a mesh.
inline bool TakesPolylineVertex(int kind, int vertexFlags) {
    constexpr int curveFitVertex = 1;
    constexpr int splineVertex = 8;
    constexpr int splineVertex3d = 40;
    switch (kind) {
    case kPlainPolylineKind:
    case kCurveFitPolylineKind:
    case k3dPolylineKind:
        return true;
    case kSplineFitPolylineKind:
    case kSplineFit3dPolylineKind:
        return vertexFlags == curveFitVertex || vertexFlags == splineVertex ||
               vertexFlags == splineVertex3d;
    default:
        return false;
    }
}

// The vertices of the held LWPOLYLINE list: each bulge closes the vertex
// whose point came before it.
template <typename AddVertex> void WalkLwPolylineVertices(AddVertex add) {
    double x = 0.0;
    double y = 0.0;
    for (const ResultBuffer* group = CurrentEntityList(); group; group = group->next) {
        if (group->type == 10) {
            x = group->value.point[0];
            y = group->value.point[1];
        } else if (group->type == 42) {
            add(x, y, group->value.real);
        }
    }
}

// Takes the vertices of a line read in its entity's own coordinate system
// into world: arcs become chords first, since they stay arcs only in their
// own plane.
template <typename Line>
void LineToWorld(Line& line, const Point3D& x, const Point3D& y, const Point3D& z) {
    line.FlattenArcs();
    line.Transform(x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z, 0);
}

} // namespace sorvan::plugin
