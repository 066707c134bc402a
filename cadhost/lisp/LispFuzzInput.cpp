#include "LispFuzzInput.h"

#include "LispCadSession.h"

#include <string_view>

namespace cadhost::lisp {

void runFuzzInput(const std::uint8_t* data, std::size_t size) {
    SessionOptions options;
    options.limits.maxSteps = 50000;
    options.limits.allocationUnits = 500000;
    options.limits.maxStringLength = 1 << 20;
    options.limits.fileAccess = false;
    CadSession session(cadhost::Drawing(), options);
    session.interpreter().setOutput(nullptr);
    session.run(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
}

} // namespace cadhost::lisp
