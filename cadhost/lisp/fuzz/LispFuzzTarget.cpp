// Fuzz target: the LISP reader and evaluator with the CAD functions,
// fed arbitrary text (see LispFuzzInput.h).
#include "LispFuzzInput.h"

int FuzzLisp(const std::uint8_t* data, std::size_t size) {
    cadhost::lisp::runFuzzInput(data, size);
    return 0;
}
