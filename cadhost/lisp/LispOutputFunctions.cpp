// Output: princ, prin1, print, terpri, alert, and the same texts as strings.
#include "LispArgs.h"
#include "LispCoreFunctions.h"
#include "LispFile.h"
#include "LispInterpreter.h"
#include "LispPrinter.h"

namespace cadhost::lisp {

namespace {

// Writes to the file given as second argument, or to the host's output.
void emit(Interpreter& in, Args& a, std::size_t fileIndex, const std::string& text) {
    if (a.has(fileIndex) && a[fileIndex].truthy()) {
        fileArgument(a, fileIndex).write(in, text);
    } else {
        in.write(text);
    }
}

BuiltinFunction printer(PrintStyle style, const char* before, const char* after) {
    return [style, before, after](Interpreter& in, Args& a) {
        a.expect(0, 2);
        if (!a.has(0)) {
            // (princ) with nothing to print returns the null symbol, which
            // prints as nothing: the quiet end of a program.
            return Value::symbol(in.intern(""));
        }
        emit(in, a, 1, before + printValue(a[0], style) + after);
        return a[0];
    };
}

} // namespace

void registerOutputFunctions(Interpreter& in) {
    in.defineFunction("princ", printer(PrintStyle::Princ, "", ""));
    in.defineFunction("prin1", printer(PrintStyle::Prin1, "", ""));
    in.defineFunction("print", printer(PrintStyle::Prin1, "\n", " "));
    in.defineFunction("terpri", [](Interpreter& in, Args& a) {
        a.expect(0, 1);
        emit(in, a, 0, "\n");
        return Value();
    });
    in.defineFunction("alert", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        in.alert(a.string(0));
        return Value();
    });
    in.defineFunction("vl-princ-to-string", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        return makeString(printValue(a[0], PrintStyle::Princ));
    });
    in.defineFunction("vl-prin1-to-string", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        return makeString(printValue(a[0], PrintStyle::Prin1));
    });
}

} // namespace cadhost::lisp
