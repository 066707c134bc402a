/*
 * Counts a selection set's entities and replaces the set held in the plug-in state, freeing the
 * old one first because the host keeps a set open until it is freed.
 */
#include "SharedSelection.h"

#include "PluginState.h"

namespace sorvan::plugin {

std::int32_t SelectionSetLength(const SdkName set) {
    std::int32_t length = 0;
    return acedSSLength(set, &length) == RTNORM ? length : 0;
}

bool RenewSharedSelectionSet() {
    PluginState& state = pluginState();
    if (state.SharedSelectionSet[0] != 0) {
        acedSSFree(state.SharedSelectionSet);
        state.SharedSelectionSet[0] = 0;
    }
    if (acedSSAdd(nullptr, nullptr, state.SharedSelectionSet) != RTNORM) {
        state.SharedSelectionSet[0] = 0;
        return false;
    }
    return true;
}

} // namespace sorvan::plugin
