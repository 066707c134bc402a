// The current entity: the held data list, its type and its object
// coordinate system.
#include "CoordinateSystems.h"
#include "EntityAccess.h"
#include "PluginState.h"

#include <cmath>

namespace sorvan::plugin {

namespace {

constexpr double tiny = 1e-10;

// Leaves OcsActive alone; callers clear it themselves.
void worldAxes(PluginState& state) {
    state.OcsNormal = {0, 0, 1};
    state.OcsAxisX = {1, 0, 0};
    state.OcsAxisY = {0, 1, 0};
    state.OcsAxisZ = {0, 0, 1};
}

// The list's coordinate system when its normal is not the world's.
void takeCoordinateSystem(PluginState& state) {
    // The world axes go in first, so each early return below, and a normal that gives no axes,
    // leaves a valid system with OcsActive still 0.
    worldAxes(state);
    const ResultBuffer* list = state.CurrentEntityData.get();
    if (!FindGroup(list, 210)) {
        return;
    }
    const Point3D normal = GetListPoint(list, 210);
    // Only +Z counts as the world normal: for (0, 0, -1) the last test gives 2, so a mirrored
    // entity gets axes of its own.
    if (std::abs(normal.x) <= tiny && std::abs(normal.y) <= tiny &&
        std::abs(normal.z - 1) <= tiny) {
        return;
    }
    Point3D x, y, z;
    if (OcsAxesFromNormal(normal, x, y, z)) {
        state.OcsNormal = normal;
        state.OcsAxisX = x;
        state.OcsAxisY = y;
        state.OcsAxisZ = z;
        state.OcsActive = 1;
    }
}

// Expects CurrentEntityName to be set. OcsActive is cleared here because takeCoordinateSystem only
// ever raises it; the type is read before the axes, both from the new list, and becomes "" when
// that list is null.
void readCurrent(PluginState& state, bool withXdata) {
    state.CurrentEntityData.reset();
    state.OcsActive = 0;
    if (withXdata) {
        const ResultList applications(acutBuildList(RTSTR, state.RegisteredApp.c_str(), 0));
        state.CurrentEntityData.reset(acdbEntGetX(state.CurrentEntityName, applications.get()));
    } else {
        state.CurrentEntityData.reset(acdbEntGet(state.CurrentEntityName));
    }
    state.CurrentEntityType = GetListText(state.CurrentEntityData.get(), 0);
    takeCoordinateSystem(state);
}

} // namespace

// A null name is stored as {0, 0}.
void SetCurrentEntity(const SdkName name, int withXdata) {
    PluginState& state = pluginState();
    state.CurrentEntityName[0] = name ? name[0] : 0;
    state.CurrentEntityName[1] = name ? name[1] : 0;
    readCurrent(state, withXdata != 0);
}

// The held list, type and axes still belong to the former entity until NextEntity reads.
void SetIterationEntity(const SdkName name) {
    PluginState& state = pluginState();
    state.CurrentEntityName[0] = name ? name[0] : 0;
    state.CurrentEntityName[1] = name ? name[1] : 0;
}

void NextEntity() {
    PluginState& state = pluginState();
    SdkName next = {0, 0};
    // The name is not advanced at the end, and the type is held as an empty text, so
    // IsCurrentType(u"") gives 1 here but 0 after ReleaseCurrentEntity.
    if (acdbEntNext(state.CurrentEntityName, next) != RTNORM) {
        state.CurrentEntityData.reset();
        state.CurrentEntityType = u"";
        state.OcsActive = 0;
        worldAxes(state);
        return;
    }
    state.CurrentEntityName[0] = next[0];
    state.CurrentEntityName[1] = next[1];
    // A walk reads without extended data; SetCurrentEntity on the same entity is needed to get it.
    readCurrent(state, false);
}

// The name stays, so NextEntity can go on from it, and the axes and OcsActive also keep their
// values until the next read.
void ReleaseCurrentEntity() {
    PluginState& state = pluginState();
    state.CurrentEntityData.reset();
    state.CurrentEntityType.reset();
}

int ModifyCurrentEntity() {
    const ResultBuffer* list = CurrentEntityList();
    return list ? acdbEntMod(list) : RTERROR;
}

int IsCurrentType(std::u16string_view text) {
    const PluginState& state = pluginState();
    return state.CurrentEntityType && *state.CurrentEntityType == text ? 1 : 0;
}

int IsOcsActive() {
    return pluginState().OcsActive;
}

void GetOcsAxes(Point3D& x, Point3D& y, Point3D& z) {
    const PluginState& state = pluginState();
    x = state.OcsAxisX;
    y = state.OcsAxisY;
    z = state.OcsAxisZ;
}

void SetRegisteredApp(std::u16string_view text) {
    PluginState& state = pluginState();
    state.RegisteredApp = std::u16string(text);
    // The held list may carry extended data read for the former application.
    ReleaseCurrentEntity();
}

// The state keeps ownership: the pointer ends with the next read or release, so texts needed
// longer must be copied first.
const ResultBuffer* CurrentEntityList() {
    return pluginState().CurrentEntityData.get();
}

} // namespace sorvan::plugin
