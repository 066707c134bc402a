// Which value a group code's node holds, by the DXF ranges, so that a reader
// never takes a value of another kind from a node. Entity names (330 to 369)
// are Other: the host keeps them as names, not texts.
#pragma once

namespace sorvan::plugin {

enum class GroupKind { Other, Text, Point, Real, Short, Long };

GroupKind groupKind(int code);

} // namespace sorvan::plugin
