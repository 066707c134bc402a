// Equality and ordering of values shared by the built-in functions.
#pragma once

#include "LispValue.h"

namespace cadhost::lisp {

class Interpreter;

// equal: same structure, numbers within fuzz of each other, strings with the
// same text; other values when identical.
bool lispEqual(Interpreter& in, const Value& a, const Value& b, double fuzz = 0.0);

// = : numbers by value, strings by text, other values when identical.
bool lispSame(const Value& a, const Value& b);

} // namespace cadhost::lisp
