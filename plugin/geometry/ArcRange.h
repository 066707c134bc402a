#pragma once

#include "PlaneTypes.h"

namespace sorvan::plugin {

// Whether a direction from the arc's centre lies within the arc, ends included.
bool DirectionOnArc(const Arc& arc, double direction);
// Whether the direction `first` comes before `second` along the arc from its start.
bool ComesFirstOnArc(const Arc& arc, double first, double second);

} // namespace sorvan::plugin
