/*
 * Measures a selection set and renews the one kept in the plug-in state, where a zero first name
 * element means that no set is held.
 */
#include "SelectionSets.h"

#include "PluginState.h"

namespace sorvan::plugin {

std::int32_t SelectionSetLength(const SdkName set) {
    std::int32_t length = 0;
    return acedSSLength(set, &length) == RTNORM ? length : 0;
}

bool RenewSharedSelectionSet() {
    SdkName& shared = pluginState().SharedSelectionSet;
    if (shared[0] != 0) {
        acedSSFree(shared);
        shared[0] = 0;
    }
    if (acedSSAdd(nullptr, nullptr, shared) != RTNORM) {
        shared[0] = 0;
        return false;
    }
    return true;
}

} // namespace sorvan::plugin
