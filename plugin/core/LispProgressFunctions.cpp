// Progress meter, zoom and extended-data text functions.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "EntityAccess.h"
#include "EntityBuilders.h"
#include "ExtendedData.h"
#include "LispHandlers.h"
#include "PluginState.h"

namespace sorvan::plugin {

namespace {

// Zooms to the stored box, if any, and forgets it.
void zoomToStoredBox() {
    PluginState& state = pluginState();
    if (state.ZoomBoxStored == 1) {
        const ::plugin::Point3D& low = state.ZoomBoxMin;
        const ::plugin::Point3D& high = state.ZoomBoxMax;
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
