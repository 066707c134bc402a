// Registration of the groups of built-in functions that need no drawing.
#pragma once

namespace cadhost::lisp {

class Interpreter;

void registerSpecialForms(Interpreter& in);
void registerMathFunctions(Interpreter& in);
void registerListFunctions(Interpreter& in);
void registerStringFunctions(Interpreter& in);
void registerControlFunctions(Interpreter& in);
void registerOutputFunctions(Interpreter& in);
void registerFileFunctions(Interpreter& in);

} // namespace cadhost::lisp
