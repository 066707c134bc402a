#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz target of the grid's paste. Input: an options byte (bits 0-2: the tab,
// list-separator and space delimiters; bit 3: a fixed row count of 6; bit 4:
// UTF-16 LE text, else UTF-8; bit 5: drop-down indexes kept as objects; bit
// 6: paste into a two-by-two selection; bit 7: the third data column
// locked), a columns byte (bits 0-1 and 2-3: the first and second data
// column plain, real, angle or drop-down; bit 4: the fourth keeps formatted
// real texts; bits 5-7: the start row), then the pasted text. Traps when the
// paste grows the grid beyond its lines, changes a fixed row count or a
// locked column, leaves a drop-down cell outside its items or a comma in a
// real cell, fills another block than GetGridRectAfterPaste foretold from
// its lines (when no quoted field runs over a line break), or
// when a copy of the pasted block does not paste back to the same cells.
// Returns 0, as libFuzzer expects.
int FuzzGridPaste(const std::uint8_t* data, std::size_t size);
