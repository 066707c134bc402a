// Entity lists between LISP and the drawing: a LISP entity list is a list of
// (code . value) pairs, points as (code x y [z]) and extended data as
// (-3 ("APP" (1000 . "text") ...) ...); the drawing keeps the flat group list
// of Group.h. Texts enter the drawing as the host shows them (UTF-8, with
// \U+XXXX escapes resolved) and come back to LISP as the programs write
// them: ASCII, every other character as its \U+XXXX escapes.
#pragma once

#include "Group.h"
#include "LispValue.h"

#include <optional>
#include <string>

namespace cadhost::lisp {

class Interpreter;

// The group list of a LISP entity list; nothing, with the reason in error,
// for a list that is not one.
std::optional<cadhost::GroupList> toGroupList(const Value& list, std::string& error);

Value fromGroupList(const cadhost::GroupList& groups);

Value fromGroupValue(int code, const cadhost::Value& value);

} // namespace cadhost::lisp
