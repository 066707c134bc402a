// Progress meter, zoom and extended-data text functions.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "EntityAccess.h"
#include "EntityBuilders.h"
#include "EntityLoaders.h"
#include "ExtendedData.h"
#include "LispHandlers.h"
#include "PluginState.h"

#include <Alignment.h>

namespace sorvan::plugin {

namespace {

// Zooms to the stored box, if any, and forgets it.
void zoomToStoredBox() {
    PluginState& state = pluginState();
    if (state.ZoomBoxStored == 1) {
        const Point3D& low = state.ZoomBoxMin;
        const Point3D& high = state.ZoomBoxMax;
        ZoomWindow(low.x, low.y, low.z, high.x, high.y, high.z);
        state.ZoomBoxStored = 0;
    }
}

} // namespace

// (qvip label steps reset) and, as the main program's drawing programs call
// it, (qvip steps): no label, started from zero.
int qvip() {
    acedRetNil();
    ArgumentReader args;
    std::int32_t steps = 0;
    if (args.longInteger(steps)) {
        if (!args.atEnd()) {
            return RTERROR;
        }
        ProgressStart(u"", steps, 1);
        return RTNORM;
    }
    std::u16string label;
    bool reset = false;
    if (!args.text(label) || !args.longInteger(steps) || !args.switchValue(reset)) {
        return RTERROR;
    }
    ProgressStart(label, steps, reset ? 1 : 0);
    return RTNORM;
}

int qvcp() {
    acedRetNil();
    ProgressStep();
    return RTNORM;
}

int qvsp() {
    acedRetNil();
    ProgressEnd();
    return RTNORM;
}

// Zooms to the entity with a margin of its own size on every side, or of a
// tenth of it when its product record of kind 9 holds 1.
int qvzp() {
    acedRetNil();
    ArgumentReader args;
    SdkName entity = {0, 0};
    if (!args.entity(entity)) {
        return RTERROR;
    }
    SetRegisteredApp(productApplication);
    SetCurrentEntity(entity, 1);
    const int tight = HasAppFlag() == 1 ? ReadProductValueXdata() : 0;
    ReleaseCurrentEntity();
    CAlignment alignment;
    alignment.Reset(1);
    if (!LoadAlignmentFromEntity(entity, 0, 1, 0, 0, alignment)) {
        return RTNORM;
    }
    alignment.ComputeExtents();
    const Point3D& low = alignment.extentsMin;
    const Point3D& high = alignment.extentsMax;
    const double share = tight == 1 ? 0.1 : 1.0;
    const Point3D margin{(high.x - low.x) * share, (high.y - low.y) * share,
                         (high.z - low.z) * share};
    PluginState& state = pluginState();
    state.ZoomBoxMin = {low.x - margin.x, low.y - margin.y, low.z - margin.z};
    state.ZoomBoxMax = {high.x + margin.x, high.y + margin.y, high.z + margin.z};
    state.ZoomBoxStored = 1;
    zoomToStoredBox();
    acedRetT();
    return RTNORM;
}

int qvze() {
    acedRetNil();
    zoomToStoredBox();
    return RTNORM;
}

int qvsz() {
    acedRetNil();
    ArgumentReader args;
    SdkName entity = {0, 0};
    std::u16string text;
    if (!args.entity(entity) || !args.text(text)) {
        return RTERROR;
    }
    SetRegisteredApp(productApplication);
    SetCurrentEntity(entity, 1);
    if (SetLastXdataText(text)) {
        ModifyCurrentEntity();
    }
    ReleaseCurrentEntity();
    return RTNORM;
}

} // namespace sorvan::plugin
