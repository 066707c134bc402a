// Selection-set helpers of the LISP functions: a set's length and the shared
// selection set made anew.
#pragma once

#include "CadSdk.h"

#include <cstdint>

namespace sorvan::plugin {

// The number of entities in the set; 0 when the host cannot tell.
std::int32_t SelectionSetLength(const SdkName set);
// Frees the shared selection set and makes an empty one; false (and no set)
// when the host makes none.
bool RenewSharedSelectionSet();

} // namespace sorvan::plugin
