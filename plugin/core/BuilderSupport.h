// What the entity builders share: making a list with the error flag, the
// current layer and the optional linetype and scale groups.
#pragma once

#include "PluginState.h"

#include <string>

namespace sorvan::plugin {

// acdbEntMake of the list; any answer but RTNORM sets BuildError.
void makeEntity(const GroupList& list);
// The layer, or CLAYER when it is empty.
std::u16string layerOrCurrent(std::u16string_view layer);
// Group 6 when the linetype exists, group 48 when the scale is neither 0 nor 1.
void addLinetypeAndScale(GroupList& list, std::u16string_view linetype, double scale);

} // namespace sorvan::plugin
