#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz target of the grid's text loading. Input: a flags byte (bits 0-1 pick
// the separator ";", ",", tab or blank; bit 2 fixes the row count at 4; bit 3
// locks the second data column), then UTF-8 text whose lines are loaded into
// a grid of four data columns. Traps when a loaded cell holds the separator,
// when the copy back to lines does not reload to the same cells, or when the
// row operations that follow lose or invent a row; returns 0, as libFuzzer
// expects.
int FuzzGridText(const std::uint8_t* data, std::size_t size);
