// LISP values as result-buffer lists and back.
//
// An integer is RTSHORT when it fits 16 bits, else RTLONG; a real RTREAL; a
// string RTSTR (escapes decoded); T and nil RTT and RTNIL; entity names and
// selection sets RTENAME and RTPICKS; a list of two or three numbers RTPOINT
// or RT3DPOINT; any other list RTLB ... RTLE (a dotted pair's tail after
// RTDOTE). Other values (functions, files, other symbols, ActiveX objects)
// become RTUNKNOWN, which no handler accepts.
#pragma once

#include "CadSdk.h"
#include "LispInterpreter.h"

#include <optional>
#include <vector>

namespace cadhost::sdk {

class Host;

ResultList toResultList(const std::vector<lisp::Value>& values, Host& host);

// The items of a list as one LISP value: a single bracketed list is that
// list, anything else the list of the items. Nothing when the list is
// ill-formed (unbalanced brackets, an unknown type, a dotted tail misplaced).
std::optional<lisp::Value> listValue(const ResultBuffer* list, lisp::Interpreter& in, Host& host);

// One buffer (not a bracket) as a LISP value.
std::optional<lisp::Value> itemValue(const ResultBuffer& item, lisp::Interpreter& in, Host& host);

} // namespace cadhost::sdk
