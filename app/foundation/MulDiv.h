#pragma once

#include <cstdint>

// number × numerator / denominator with a 64-bit intermediate product, rounded
// to the nearest integer with halves away from zero. Returns −1 when the
// denominator is 0 or when the result does not fit in 32 bits. Every pixel
// size that is scaled between densities goes through here.
std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);
