// Function values: built-in functions (SUBR) and the functions a program
// defines with defun or lambda (USUBR).
#pragma once

#include "LispValue.h"

#include <functional>
#include <string>
#include <vector>

namespace cadhost::lisp {

class Interpreter;
class Args;

using BuiltinFunction = std::function<Value(Interpreter&, Args&)>;
// A special form receives its argument forms unevaluated.
using SpecialForm = std::function<Value(Interpreter&, const Value& forms)>;

struct Builtin final : HeapObject {
    std::string name;
    BuiltinFunction function;
    SpecialForm special;
    std::string describe() const override { return "#<SUBR @" + name + ">"; }
};

struct UserFunction final : HeapObject {
    std::string name;
    std::vector<Symbol*> parameters;
    std::vector<Symbol*> locals;
    Value body; // list of forms
    std::string describe() const override { return "#<USUBR @" + name + ">"; }
};

// The value vl-catch-all-apply returns when the call failed.
struct CatchAllError final : HeapObject {
    explicit CatchAllError(std::string m) : message(std::move(m)) {}
    std::string message;
    std::string describe() const override { return "#<%catch-all-apply-error%>"; }
};

} // namespace cadhost::lisp
