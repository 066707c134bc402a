#pragma once

#include <cstdint>

// The system colours without the on-screen layer: a colour value 0xFF0000nn
// stands for system colour nn, which this table gives as the RGB colour of the
// program's own desktop palette (the one the forms show).

// The colour as 0x00BBGGRR: an RGB colour unchanged, a system colour resolved
// (black for a number without a colour).
std::uint32_t ResolveSystemColor(std::uint32_t color);
