// Entity lists (LISP association lists of group codes) as result-buffer
// lists and back. Each group is one buffer whose type is its code: names
// (-1, -2 and the pointer codes) as RTENAME-like names, points as points,
// texts, reals, 16- and 32-bit integers by the code's DXF kind. Extended data
// (-3) is the marker followed, per application, by its 1001 name and groups.
#pragma once

#include "CadSdk.h"
#include "Group.h"
#include "LispValue.h"
#include "ResultListTail.h"

#include <optional>

namespace cadhost::sdk {

// Which member of a buffer's value a group code uses; nothing for a code
// that is no group.
enum class GroupSlot { Name, Point, Text, Real, Short, Long };
std::optional<GroupSlot> groupSlot(int code);

// Whether a buffer of this type holds a text (RTSTR or a text group).
bool holdsText(int type);

ResultList entityListBuffers(const lisp::Value& list);

// The buffers of a drawing's entity list, given group by group: the same as
// those of the LISP list entget makes of it, without making that list.
class DrawingListBuffers {
public:
    void add(const cadhost::Group& group);
    ResultList take() { return list_.take(); }

private:
    ResultListTail list_;
    bool inExtendedData_ = false;
    bool inApplication_ = false;
};

// Nothing when a buffer's code is unknown or extended data is misplaced.
std::optional<lisp::Value> entityListValue(const ResultBuffer* list);

} // namespace cadhost::sdk
