/*
 * Runs the same bytes twice under one set of limits, as program text and as typed input, in
 * separate sessions so that neither run sees the other's state.
 */
#include "LispFuzzInput.h"

#include "LispCadSession.h"
#include "LispTypedInput.h"

#include <string_view>

namespace cadhost::lisp {

void runFuzzInput(const std::uint8_t* data, std::size_t size) {
    SessionOptions options;
    options.limits.maxSteps = 50000;
    options.limits.allocationUnits = 500000;
    options.limits.maxStringLength = 1 << 20;
    options.limits.fileAccess = false;
    // Views the bytes in place with their length, so they may contain zeros and need no
    // terminator.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CadSession session(cadhost::Drawing(), options);
    session.interpreter().setOutput(nullptr);
    session.run(text, "fuzz");
    // The same text as typed input, on a fresh drawing.
    CadSession typed(cadhost::Drawing(), options);
    typed.interpreter().setOutput(nullptr);
    runTypedInput(typed, text);
}

} // namespace cadhost::lisp
