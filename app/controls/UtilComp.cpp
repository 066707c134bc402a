/*
 * Converts pixel sizes between densities: 10 at 96 becomes 13 at 120.
 */
#include "UtilComp.h"

#include "MulDiv.h"

std::int32_t ScalePixelsByPPI(std::int32_t Value, std::int32_t FromPPI, std::int32_t ToPPI) {
    return MulDiv(Value, ToPPI, FromPPI);
}
