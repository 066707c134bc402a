// The LISP functions' shared selection set and set lengths.
#pragma once

#include "CadSdk.h"

#include <cstdint>

namespace sorvan::plugin {

// The number of entities of a set; 0 when the host does not know the set.
std::int32_t SelectionSetLength(const SdkName set);

// Frees the shared selection set and makes a new empty one; false, and no
// set, when the host makes none.
bool RenewSharedSelectionSet();

} // namespace sorvan::plugin
