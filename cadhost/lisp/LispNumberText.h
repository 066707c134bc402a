// Numbers as rtos writes them, independent of any locale.
#pragma once

#include <optional>
#include <string>

namespace cadhost::lisp {

// Mode 2 (decimal): fixed notation with precision decimals; DIMZIN bit 4
// drops the leading zero of a value below 1 and bit 8 the trailing zeros.
// Mode 4 (architectural): the value in inches written as feet and inches,
// F'-I N/D", the fraction rounded to 1/2^precision inch and reduced.
// Other modes give nothing.
std::optional<std::string> formatRtos(double value, int mode, int precision, int dimzin);

// Fixed notation with the given number of decimals and "." as separator.
std::string formatFixed(double value, int decimals);

} // namespace cadhost::lisp
