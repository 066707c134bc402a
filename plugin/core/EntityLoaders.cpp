/*
 * Copies drawing entities into CPolyline2d and CAlignment through the shared current entity. Both
 * loaders select the entity, read its header, walk its vertices, drop repeats, release it and
 * judge success by the vertices left. They treat object coordinate systems differently: the plan
 * loader refuses them, while the alignment loader gathers raw coordinates and then has LineToWorld
 * convert them.
 */
#include "EntityLoaders.h"

#include "Alignment.h"
#include "EntityAccess.h"
#include "ExtendedData.h"
#include "ModuleSurveyPoints.h"
#include "PluginState.h"
#include "Polyline2d.h"
#include "PolylineVertexWalks.h"

#include <cmath>
#include <utility>

namespace sorvan::plugin {

namespace {

// Vertices closer than this are one.
constexpr double kRepeatedVertex = 1e-8;

// Must run while the entity itself is current, thus before readPolylineVertices moves on to the
// vertices.
void readAlignmentProperties(CAlignment& alignment, bool isLine) {
    LineEntityProperties properties = ReadLineEntityProperties(isLine);
    alignment.layer = std::move(properties.layer);
    alignment.linetype = std::move(properties.linetype);
    alignment.linetypeScale = properties.linetypeScale;
    alignment.linetypeGeneration = properties.plinegen;
    alignment.colour = properties.colour;
}

// The vertices of a POLYLINE entity of kind 0 or 4, as its own coordinates.
void readPolylineVertices(const SdkName name, CAlignment& alignment) {
    const double elevation = GetPointRaw(10).z;
    SetIterationEntity(name);
    for (NextEntity(); IsCurrentType(u"VERTEX"); NextEntity()) {
        const Point3D p = GetPointRaw(10);
        // Relies on the caller having set flat already: it decides whether the header's elevation
        // or the vertex's own z is taken.
        alignment.AddVertex(p.x, p.y, alignment.flat ? elevation : p.z, GetReal(42));
    }
}

// Makes the entity current under the product's application. A list held for
// this very entity is taken as it is: its groups before the extended data are
// those a new read would give.
void selectForLoading(const SdkName name) {
    PluginState& state = pluginState();
    // An entity name is a pair of numbers, and both must agree for the held list to be the right
    // one.
    const bool held = CurrentEntityList() && state.CurrentEntityName[0] == name[0] &&
                      state.CurrentEntityName[1] == name[1];
    if (held && state.RegisteredApp == productApplication) {
        return;
    }
    // The application is registered first so that it is in force when the entity is read.
    SetRegisteredApp(productApplication);
    SetCurrentEntity(name, 0);
}

} // namespace

int LoadPolyline2dFromEntity(const SdkName name, CPolyline2d& polyline) {
    SetCurrentEntity(name, 0);
    if (IsOcsActive() == 1) {
        ReleaseCurrentEntity();
        return 0;
    }
    // Reset here because an entity of any other type passes both branches below; it adds no
    // vertices, so an empty polyline then gives 0.
    polyline.closed = 0;
    if (IsCurrentType(u"POLYLINE")) {
        // Read before the walk: inside the loop GetInt(70) gives the flags of the vertex, and the
        // test there needs both.
        const int flags = GetInt(70);
        const int kind = PolylineKind(flags);
        polyline.closed = IsClosedFlag(flags);
        SetIterationEntity(name);
        for (NextEntity(); IsCurrentType(u"VERTEX"); NextEntity()) {
            if (TakesPolylineVertex(kind, GetInt(70))) {
                const Point3D p = GetPointWcs(10);
                polyline.AddVertex(p.x, p.y, GetReal(42), 0.0, 0);
            }
        }
    } else if (IsCurrentType(u"LWPOLYLINE")) {
        polyline.closed = IsClosedFlag(GetInt(70));
        WalkLwPolylineVertices(
            [&](double x, double y, double bulge) { polyline.AddVertex(x, y, bulge, 0.0, 0); });
    }
    // Repeats go before the count, so two vertices on the same spot leave one and the result is 0.
    polyline.RemoveDuplicateVertices(kRepeatedVertex);
    ReleaseCurrentEntity();
    return polyline.vertices.size() > 1 ? 1 : 0;
}

int LoadAlignmentFromEntity(const SdkName name, int matchPoints, int onlyWhenFlat,
                            int readProperties, int withObjects, CAlignment& alignment) {
    // Emptied before any check, so a refused entity leaves no vertices of an earlier load behind.
    alignment.Clear();
    selectForLoading(name);
    const bool ocs = IsOcsActive() == 1;
    Point3D axisX, axisY, axisZ;
    GetOcsAxes(axisX, axisY, axisZ);
    alignment.flat = 0;
    const bool isPolyline = IsCurrentType(u"POLYLINE") == 1;
    const bool isLwPolyline = IsCurrentType(u"LWPOLYLINE") == 1;
    const bool isLine = IsCurrentType(u"LINE") == 1;
    // A LINE has no group 70 of this meaning; flags and kind are used below only for the polyline
    // types.
    const int flags = GetInt(70);
    const int kind = PolylineKind(flags);
    if ((isPolyline && kind != kPlainPolylineKind && kind != k3dPolylineKind) ||
        (!isPolyline && !isLwPolyline && !isLine)) {
        ReleaseCurrentEntity();
        return 0;
    }
    alignment.closed = isLine ? 0 : IsClosedFlag(flags);
    // Set before the vertices are read, since readPolylineVertices chooses their z by it.
    alignment.flat = isLwPolyline || (isPolyline && kind == kPlainPolylineKind) ? 1 : 0;
    if (readProperties == 1) {
        readAlignmentProperties(alignment, isLine);
    }
    if (isLine) {
        const Point3D a = GetPointRaw(10);
        const Point3D b = GetPointRaw(11);
        alignment.AddVertex(a.x, a.y, a.z, 0.0);
        alignment.AddVertex(b.x, b.y, b.z, 0.0);
        // A line counts as flat when its ends agree in height within 1e-8; heights 5.0 and 5.2
        // give 0.
        alignment.flat = std::abs(a.z - b.z) <= kRepeatedVertex ? 1 : 0;
    } else {
        if (isPolyline) {
            readPolylineVertices(name, alignment);
        } else {
            const double elevation = GetReal(38);
            WalkLwPolylineVertices([&](double x, double y, double bulge) {
                alignment.AddVertex(x, y, elevation, bulge);
            });
        }
        // Only the polyline types come here; the ends of a LINE are world coordinates already and
        // must not be converted again.
        if (ocs) {
            LineToWorld(alignment, axisX, axisY, axisZ);
        }
    }
    // Done before the matching, so that survey points are matched against the vertices that
    // remain.
    alignment.RemoveDuplicateVertices();
    if (matchPoints == 1) {
        SurveyPointLists points = ModuleSurveyPoints();
        alignment.MatchSurveyPoints(onlyWhenFlat, withObjects,
                                    pluginState().AlignmentMatchTolerance, points);
    }
    ReleaseCurrentEntity();
    return alignment.VertexCount() > 1 ? 1 : 0;
}

} // namespace sorvan::plugin
