/*
 * Bundles references into the module state, so the result must not be used after that state is
 * reset.
 */
#include "ModuleSurveyPoints.h"

#include "PluginState.h"

namespace sorvan::plugin {

SurveyPointLists ModuleSurveyPoints() {
    PluginState& state = pluginState();
    return {state.PointList,  state.BoxList,      state.CodedPointList,
            state.CodeFilter, state.CodeFilterOn, state.PointTolerance};
}

} // namespace sorvan::plugin
