/*
 * Divides with truncation, then corrects the quotient by one where the remainder reaches half the
 * divisor.
 */
#include "MulDiv.h"

#include <limits>

std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0)
        return -1;
    const std::int64_t product = std::int64_t{number} * numerator;
    std::int64_t quotient = product / denominator;
    const std::int64_t remainder = product % denominator;
    const std::int64_t absRemainder = remainder < 0 ? -remainder : remainder;
    // Widened before negating, as the lowest 32-bit value has no 32-bit opposite.
    const std::int64_t absDenominator = denominator < 0 ? -std::int64_t{denominator} : denominator;
    // The operands give the sign because the quotient may be 0: -1 * 1 / 2 truncates to 0,
    // remainder -1, and becomes -1.
    if (2 * absRemainder >= absDenominator)
        quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
    if (quotient < std::numeric_limits<std::int32_t>::min() ||
        quotient > std::numeric_limits<std::int32_t>::max())
        return -1;
    return static_cast<std::int32_t>(quotient);
}
