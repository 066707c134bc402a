// libFuzzer entry for the leading assignments of a LISP file (WriteLspSetqVar).
#include "LspSetqFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzLspSetqLines(data, size);
}
