// Polyline editing: a polyline split at a point, two polylines joined at a
// common end, and a polyline drawn again in reverse. Each draws new entities
// and leaves the sources for the command layer to delete.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "EntityLoaders.h"
#include "HostEntityBuilder.h"
#include "LispHandlers.h"
#include "PluginState.h"

#include <Alignment.h>

namespace sorvan::plugin {

namespace {

// The loader's switches: the editing functions keep the entity's properties
// and read no objects.
bool loadForEditing(const SdkName entity, int matchPoints, double scale, CAlignment& alignment) {
    alignment.Reset(scale);
    return LoadAlignmentFromEntity(entity, matchPoints, 1, 1, 0, alignment) == 1;
}

// Draws the alignment and names the entity it made; false when nothing was
// drawn or the host refused it.
bool drawNew(CAlignment& alignment, SdkName drawn) {
    HostEntityBuilder builder;
    return alignment.Draw(builder) == 1 && builder.GetBuildError() == 0 &&
           acdbEntLast(drawn) == RTNORM;
}

} // namespace

// (first second) of the polyline split at the point, or nil.
int qvsl() {
    acedRetNil();
    ArgumentReader args;
    SdkName entity = {0, 0};
    Point3D at;
    double scale = 1.0;
    if (!args.entity(entity) || !args.real(at.x) || !args.real(at.y) || !args.real(at.z) ||
        !args.real(scale)) {
        return RTERROR;
    }
    CAlignment first;
    CAlignment second;
    second.Reset(scale);
    if (!loadForEditing(entity, 0, scale, first) || first.SplitAt(at, second) != 1) {
        return RTNORM;
    }
    SdkName firstDrawn = {0, 0};
    SdkName secondDrawn = {0, 0};
    if (!drawNew(first, firstDrawn) || !drawNew(second, secondDrawn)) {
        return RTNORM;
    }
    GroupList list;
    list.name(RTENAME, firstDrawn).name(RTENAME, secondDrawn);
    acedRetList(list.get());
    return RTNORM;
}

// (joined offset1 offset2): the second polyline joined to the first at a
// common end, with the offsets the join reports; nil when they share none.
int qvjp() {
    acedRetNil();
    ArgumentReader args;
    SdkName firstEntity = {0, 0};
    SdkName secondEntity = {0, 0};
    bool slope = false;
    double scale = 1.0;
    if (!args.entity(firstEntity) || !args.entity(secondEntity) || !args.switchValue(slope) ||
        !args.real(scale)) {
        return RTERROR;
    }
    CAlignment first;
    CAlignment second;
    if (!loadForEditing(firstEntity, 1, scale, first) ||
        !loadForEditing(secondEntity, 1, scale, second)) {
        return RTNORM;
    }
    double offset1 = 0.0;
    double offset2 = 0.0;
    SdkName joined = {0, 0};
    if (first.Join(second, slope ? 1 : 0, offset1, offset2) != 1 || !drawNew(first, joined)) {
        return RTNORM;
    }
    GroupList list;
    list.name(RTENAME, joined).real(RTREAL, offset1).real(RTREAL, offset2);
    acedRetList(list.get());
    return RTNORM;
}

// The polyline drawn again with its vertices in reverse order, or nil.
int qvis() {
    acedRetNil();
    ArgumentReader args;
    SdkName entity = {0, 0};
    if (!args.entity(entity)) {
        return RTERROR;
    }
    CAlignment alignment;
    SdkName drawn = {0, 0};
    if (!loadForEditing(entity, 0, 1.0, alignment)) {
        return RTNORM;
    }
    alignment.Reverse();
    if (drawNew(alignment, drawn)) {
        acedRetName(drawn, RTENAME);
    }
    return RTNORM;
}

} // namespace sorvan::plugin
