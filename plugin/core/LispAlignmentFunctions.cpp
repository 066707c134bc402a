// Alignment queries: a polyline or line of the drawing loaded into a local
// alignment for its chord, its run along a direction, its lengths, end
// directions and vertices, and where it meets the current alignment that
// qvfi sets for a series of qvfp calls.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "EntityLoaders.h"
#include "LispHandlers.h"
#include "PluginState.h"

#include <Alignment.h>
#include <PlaneDistances.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace sorvan::plugin {

namespace {

// Chord lengths up to this count as ends that meet.
constexpr double kEndsMeet = 1e-8;

// The loader's first two switches (matchPoints, onlyWhenFlat); the queries
// read no properties and no objects.
struct LoadSwitches {
    int matchPoints;
    int onlyWhenFlat;
};
constexpr LoadSwitches kMatched{1, 1};
constexpr LoadSwitches kUnmatched{0, 1};

// The local alignment of a query: reset to the length scale, then loaded.
bool loadLocal(const SdkName entity, double scale, LoadSwitches switches, CAlignment& alignment) {
    alignment.Reset(scale);
    return LoadAlignmentFromEntity(entity, switches.matchPoints, switches.onlyWhenFlat, 0, 0,
                                   alignment) == 1;
}

GroupList& reals(GroupList& list, std::initializer_list<double> values) {
    for (const double value : values) {
        list.real(RTREAL, value);
    }
    return list;
}

GroupList& point(GroupList& list, const Point3D& p) {
    return reals(list, {p.x, p.y, p.z});
}

int returnList(const GroupList& list) {
    acedRetList(list.get());
    return RTNORM;
}

// A real argument that is a number: infinities and NaN count as bad
// arguments, as in the terrain functions.
bool finiteReal(ArgumentReader& args, double& out) {
    return args.real(out) && std::isfinite(out);
}

// Whether every real of an answer is a number: coordinates near the limits
// of the reals can make sums and distances overflow, and such an answer is
// nil.
bool allFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool allFinite(const Point3D& p) {
    return allFinite({p.x, p.y, p.z});
}

} // namespace

// (x y z angle halfChord) of the chord; five zeros for an entity that does
// not load.
int qvpr() {
    acedRetNil();
    ArgumentReader args;
    SdkName entity = {0, 0};
    if (!args.entity(entity)) {
        return RTERROR;
    }
    CAlignment alignment;
    Point3D midpoint;
    double angle = 0.0;
    double halfChord = 0.0;
    if (loadLocal(entity, 1, kMatched, alignment)) {
        alignment.closed = 0;
        alignment.ChordMidpoint(midpoint);
        angle = alignment.ChordAngle();
        halfChord = PlanDistance3D(midpoint, alignment.vertices.front().point());
    }
    if (!allFinite(midpoint) || !allFinite({angle, halfChord})) {
        return RTNORM;
    }
    GroupList list;
    reals(point(list, midpoint), {angle, halfChord});
    return returnList(list);
}

// (notMonotonic descending x1 y1 x2 y2 startDistance endDistance): whether the
// entity runs one way along the direction through the point, the first
// segment that turns back, and the distances from the point to the feet of
// its ends, the nearer end first.
int qvto() {
    acedRetNil();
    ArgumentReader args;
    SdkName entity = {0, 0};
    Point2D p;
    double angle = 0.0;
    if (!args.entity(entity) || !finiteReal(args, p.x) || !finiteReal(args, p.y) ||
        !finiteReal(args, angle)) {
        return RTERROR;
    }
    CAlignment alignment;
    int notMonotonic = 0;
    Point2D from;
    Point2D to;
    double startDistance = 0.0;
    double endDistance = 0.0;
    if (loadLocal(entity, 1, kUnmatched, alignment)) {
        alignment.closed = 0;
        Point2D first;
        Point2D last;
        alignment.ProjectAlongAngle(first, p, angle, 0);
        alignment.ProjectAlongAngle(last, p, angle, alignment.LastVertexIndex());
        notMonotonic = alignment.CheckMonotonic(first, angle, from, to) == 0 ? 1 : 0;
        startDistance = Distance2DPoints(p, first);
        endDistance = Distance2DPoints(p, last);
        if (alignment.descending == 1) {
            std::swap(startDistance, endDistance);
        }
    }
    if (!allFinite({from.x, from.y, to.x, to.y, startDistance, endDistance})) {
        return RTNORM;
    }
    GroupList list;
    list.shortInt(RTSHORT, notMonotonic).shortInt(RTSHORT, alignment.descending);
    reals(list, {from.x, from.y, to.x, to.y, startDistance, endDistance});
    return returnList(list);
}

// (allMatched closed length chordLength ux uy uz x0 y0 z0 xn yn zn
// startDirection endDirection), or nil below two vertices.
int qvtp() {
    acedRetNil();
    ArgumentReader args;
    SdkName entity = {0, 0};
    bool withDirections = false;
    bool inSpace = false;
    double scale = 1.0;
    if (!args.entity(entity) || !args.switchValue(withDirections) || !args.switchValue(inSpace) ||
        !finiteReal(args, scale)) {
        return RTERROR;
    }
    CAlignment alignment;
    if (!loadLocal(entity, scale, kMatched, alignment)) {
        return RTNORM;
    }
    double startDirection = 0.0;
    double endDirection = 0.0;
    if (withDirections) {
        startDirection = alignment.SectionAngleAt(0);
        endDirection = alignment.SectionAngleAt(alignment.VertexCount() - 1);
    } else {
        alignment.closed = 0;
    }
    const double length = inSpace ? alignment.Length3D() : alignment.Length2D();
    const double chord = inSpace ? alignment.ChordLength3D() : alignment.ChordLength2D();
    // Ends that meet make a closed figure.
    if (std::abs(chord) <= kEndsMeet) {
        alignment.closed = 1;
    }
    const Point3D first = alignment.vertices.front().point();
    const Point3D last = alignment.vertices[std::size_t(alignment.LastVertexIndex())].point();
    if (!allFinite({length, chord, startDirection, endDirection}) ||
        !allFinite(alignment.firstUnmatched) || !allFinite(first) || !allFinite(last)) {
        return RTNORM;
    }
    GroupList list;
    list.shortInt(RTSHORT, alignment.allMatched).shortInt(RTSHORT, alignment.closed);
    reals(list, {length, chord});
    point(list, alignment.firstUnmatched);
    point(list, first);
    point(list, last);
    reals(list, {startDirection, endDirection});
    return returnList(list);
}

// The vertices as 3-D points, or nil below two.
int qvvp() {
    acedRetNil();
    ArgumentReader args;
    SdkName entity = {0, 0};
    if (!args.entity(entity)) {
        return RTERROR;
    }
    CAlignment alignment;
    if (!loadLocal(entity, 1, kMatched, alignment)) {
        return RTNORM;
    }
    GroupList list;
    for (const auto& vertex : alignment.vertices) {
        list.point(RT3DPOINT, vertex.x, vertex.y, vertex.z);
    }
    return returnList(list);
}

// (x y z) of the vertex at the index, or nil outside the vertices.
int qvpi() {
    acedRetNil();
    ArgumentReader args;
    SdkName entity = {0, 0};
    std::int16_t index = 0;
    if (!args.entity(entity) || !args.integer(index)) {
        return RTERROR;
    }
    CAlignment alignment;
    if (!loadLocal(entity, 1, kUnmatched, alignment) || index < 0 ||
        index >= alignment.VertexCount()) {
        return RTNORM;
    }
    GroupList list;
    point(list, alignment.vertices[std::size_t(index)].point());
    return returnList(list);
}

// (qvfi entity alongChord [tolerance] inSpace): the current alignment, empty
// when the first argument is no entity.
int qvfi() {
    acedRetNil();
    PluginState& state = pluginState();
    state.AlongChord = 0;
    state.SlopeLengths = 0;
    ArgumentReader args;
    SdkName entity = {0, 0};
    const bool entityGiven = args.entity(entity);
    if (!entityGiven) {
        args.any();
    }
    bool alongChord = false;
    if (!args.switchValue(alongChord)) {
        return RTERROR;
    }
    state.AlongChord = alongChord ? 1 : 0;
    double tolerance = 0.0;
    if (args.real(tolerance)) {
        state.AlignmentMatchTolerance = tolerance;
    }
    bool inSpace = false;
    if (!args.switchValue(inSpace)) {
        return RTERROR;
    }
    state.SlopeLengths = inSpace ? 1 : 0;
    state.CurrentAlignment.Reset(1);
    state.CurrentAlignmentSet =
        entityGiven && LoadAlignmentFromEntity(entity, 1, 0, 0, 0, state.CurrentAlignment) == 1 ? 1
                                                                                                : 0;
    return RTNORM;
}

int qvfx() {
    acedRetNil();
    PluginState& state = pluginState();
    state.CurrentAlignment.Clear();
    state.CurrentAlignmentSet = 0;
    return RTNORM;
}

// (j chainage x y z direction): the first vertex j of the entity that meets a
// vertex of the current alignment, the chainage and section direction there;
// j is -1 when none does.
int qvfp() {
    acedRetNil();
    ArgumentReader args;
    SdkName entity = {0, 0};
    double scale = 1.0;
    if (!args.entity(entity) || !args.real(scale)) {
        return RTERROR;
    }
    PluginState& state = pluginState();
    CAlignment local;
    local.Reset(scale);
    int i = -1;
    int j = -1;
    double chainage = 0.0;
    Point3D at;
    double direction = 0.0;
    if (state.CurrentAlignmentSet == 1) {
        CAlignment& current = state.CurrentAlignment;
        // The scale as the local alignment took it (within its bounds).
        current.lengthScale = local.lengthScale;
        LoadAlignmentFromEntity(entity, 1, 0, 0, 0, local);
        local.closed = 0;
        if (current.FindCommonVertex(local, state.AlignmentMatchTolerance, i, j)) {
            chainage = state.SlopeLengths == 1 ? current.SlopeLengthToVertex(i, state.AlongChord)
                                               : current.LengthToVertex(i, state.AlongChord);
            at = local.vertices[std::size_t(j)].point();
            direction = current.SectionAngleAt(i);
        }
    }
    GroupList list;
    list.shortInt(RTSHORT, j).real(RTREAL, chainage);
    reals(point(list, at), {direction});
    return returnList(list);
}

} // namespace sorvan::plugin
