// The plug-in's LISP functions: one table of names and handlers, defined in
// every drawing with each entry's position as its function code, and the
// dispatch of a call to the handler of its code.
#pragma once

#include <array>
#include <cstddef>

namespace sorvan::plugin {

// A handler reads its arguments (ArgumentReader), sets its result through
// the host's return calls and returns RTNORM, or RTERROR on a bad argument.
using LispHandler = int (*)();

struct LispFunctionEntry {
    const char16_t* name;
    LispHandler handler;
    int directlyCallable; // 0: not registered with acedRegFunc
    int identifier;
};

constexpr std::size_t lispFunctionCount = 58;
extern const std::array<LispFunctionEntry, lispFunctionCount> lispFunctionTable;

// acedDefun (acedUndef) of every entry in table order.
void defineLispFunctions();
void undefineLispFunctions();

// Calls the handler of the current call's code; nothing for a code outside
// the table. The handler's return code is not passed on.
void dispatchLispFunction();

} // namespace sorvan::plugin
