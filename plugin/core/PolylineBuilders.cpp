// Old-style polylines, LWPOLYLINE and SPLINE.
#include "BuilderSupport.h"
#include "EntityBuilders.h"

#include <algorithm>

namespace sorvan::plugin {

// Starts the sequence BeginPolyline, MakeVertex for each vertex, MakeSeqEnd. The parts are
// separate entities, and the polyline is complete only with its SEQEND.
void BeginPolyline(std::u16string_view layer, std::u16string_view linetype, double linetypeScale,
                   int colour, double elevation, double width, double thickness, int closed,
                   int is3D, int plinegen, int smooth) {
    // A null list cancels a complex entity still under construction, so that an abandoned polyline
    // cannot mix with this one.
    acdbEntMake(nullptr);
    const bool splineFit = smooth == 2 || smooth == 3;
    // A closed 3-D polyline with plinegen gets 1 + 8 + 128 = 137.
    const int flags = (closed == 1 ? 1 : 0) | (splineFit ? 4 : 0) | (is3D == 1 ? 8 : 0) |
                      (plinegen == 1 ? 128 : 0);
    // A 3-D polyline takes its heights from its vertices and has no width.
    if (is3D == 1) {
        elevation = 0;
        width = 0;
    }
    GroupList list;
    list.text(0, u"POLYLINE");
    if (!layer.empty()) {
        list.text(8, layer);
    }
    addLinetypeAndScale(list, linetype, linetypeScale);
    // Group 66 announces the vertices that follow. For a smooth of 2 or 3, group 75 becomes 5 or
    // 6, the quadratic or cubic B-spline.
    list.shortInt(62, ResolveColour(colour, layer))
        .shortInt(66, 1)
        .point(10, 0, 0, elevation)
        .shortInt(70, flags)
        .real(39, thickness)
        .real(40, width)
        .real(41, width)
        .shortInt(75, splineFit ? smooth + 3 : 0);
    makeEntity(list);
}

void MakeVertex(double x, double y, double z, double bulge, double width, int flags) {
    if (GetBuildError()) {
        return;
    }
    GroupList list;
    list.text(0, u"VERTEX")
        .point(10, x, y, z)
        .real(40, width)
        .real(41, width)
        .real(42, bulge)
        .shortInt(70, flags);
    makeEntity(list);
}

void MakeSeqEnd() {
    // After a failure no SEQEND is made, so the polyline stays incomplete until BeginPolyline
    // cancels it.
    if (GetBuildError()) {
        return;
    }
    GroupList list;
    list.text(0, u"SEQEND");
    makeEntity(list);
}

// Only collects groups in the plug-in state; the entity is made in EndLwPolyline. Group 90 is
// written here already, so count must equal the number of AddLwPolylineVertex calls that follow.
void BeginLwPolyline(int count, std::u16string_view layer, std::u16string_view linetype,
                     double linetypeScale, int colour, double elevation, double constantWidth,
                     double thickness, int plinegen, int closed) {
    GroupList& list = pluginState().LwPolylineList;
    list.clear();
    list.text(0, u"LWPOLYLINE").text(100, u"AcDbEntity");
    if (!layer.empty()) {
        list.text(8, layer);
    }
    addLinetypeAndScale(list, linetype, linetypeScale);
    list.shortInt(62, ResolveColour(colour, layer))
        .text(100, u"AcDbPolyline")
        .longInt(90, count)
        .shortInt(70, (closed == 1 ? 1 : 0) | (plinegen == 1 ? 128 : 0))
        .real(43, constantWidth)
        .real(38, elevation)
        .real(39, thickness);
}

void AddLwPolylineVertex(double x, double y, double bulge, double width) {
    GroupList& list = pluginState().LwPolylineList;
    // An empty list means that no polyline was begun, and the vertex is dropped.
    if (list.empty()) {
        return;
    }
    list.point(10, x, y, 0).real(40, width).real(41, width).real(42, bulge);
}

void AddLwPolylineXdata(std::u16string_view application, int value) {
    GroupList& list = pluginState().LwPolylineList;
    if (list.empty()) {
        return;
    }
    // Extended data stands behind an entity's ordinary groups, so this call belongs after the last
    // vertex and before EndLwPolyline.
    list.marker().text(1001, application).shortInt(1070, value);
}

void EndLwPolyline() {
    PluginState& state = pluginState();
    if (!state.BuildError && !state.LwPolylineList.empty()) {
        makeEntity(state.LwPolylineList);
    }
    // Cleared after a failure too, so that late vertices find no list and the next polyline starts
    // fresh.
    state.LwPolylineList.clear();
}

void BeginSpline(int fitCount, int controlCount, int degree, int colour, double z, int closed) {
    PluginState& state = pluginState();
    GroupList& list = state.SplineList;
    list.clear();
    // The point calls take only x and y; this shared height keeps the spline in one plane.
    state.SplineZ = z;
    // Bit 8 is planar, and closed adds 1 and 2 for closed and periodic. Exactly two fit or control
    // points add 16, linear: an open spline through two fit points gets 24.
    const int flags = (closed ? 11 : 8) + (fitCount == 2 || controlCount == 2 ? 16 : 0);
    // The counts are fixed before any point arrives, so the calls that follow must match them.
    // Degree 3 with 4 control points announces 3 + 4 + 1 = 8 knots.
    list.text(0, u"SPLINE")
        .text(100, u"AcDbEntity")
        .shortInt(62, std::min(colour, 256))
        .text(100, u"AcDbSpline")
        .shortInt(70, flags)
        .shortInt(71, degree)
        .shortInt(72, degree + controlCount + 1)
        .shortInt(73, controlCount)
        .shortInt(74, fitCount)
        .real(42, 1e-7)
        .real(43, 1e-7)
        .real(44, 1e-10);
}

void AddSplineControlPoint(double x, double y) {
    PluginState& state = pluginState();
    if (!state.SplineList.empty()) {
        state.SplineList.point(10, x, y, state.SplineZ);
    }
}

void AddSplineFitPoint(double x, double y) {
    PluginState& state = pluginState();
    if (!state.SplineList.empty()) {
        state.SplineList.point(11, x, y, state.SplineZ);
    }
}

void AddSplineKnot(double value) {
    PluginState& state = pluginState();
    if (!state.SplineList.empty()) {
        state.SplineList.real(40, value);
    }
}

void EndSpline() {
    PluginState& state = pluginState();
    if (!state.BuildError && !state.SplineList.empty()) {
        makeEntity(state.SplineList);
    }
    // As with the LWPOLYLINE list, emptying it ends the spline whether or not it was made.
    state.SplineList.clear();
}

} // namespace sorvan::plugin
