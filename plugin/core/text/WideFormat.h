#pragma once

#include <string>

namespace sorvan::plugin {

// Numbers as the C library's printf writes them in the "C" locale, whatever
// the process's locale: "." before the decimals, no grouping. Widths are
// minimums: a longer number widens its field.

// "%W.Df": D decimals (0 to 100), right-aligned to width W.
std::u16string WideFixed(double value, int width, int decimals);
// "%.Pg": P significant digits (1 to 100), exponent form for very large and
// small values, no trailing zeros.
std::u16string WideGeneral(double value, int precision);

} // namespace sorvan::plugin
