#pragma once

#include <cstdint>

// Value designed at FromPPI pixels per inch, scaled to ToPPI: MulDiv(Value,
// ToPPI, FromPPI), rounded with halves away from zero; −1 when FromPPI is 0 or
// the result does not fit in 32 bits.
std::int32_t ScalePixelsByPPI(std::int32_t Value, std::int32_t FromPPI, std::int32_t ToPPI);
