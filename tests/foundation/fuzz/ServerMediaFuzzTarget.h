#pragma once

#include <cstddef>
#include <cstdint>

// Takes the bytes as a print server's answer about a printer's media, one
// media size a line: its name, then its width, length and left, top, right
// and bottom margins in hundredths of a millimetre, separated by ";" (a field
// that is no number counts 0). Reads the printer's papers from them, and each
// media alone; traps when a paper read has no positive size, a side longer
// than 20 m, a negative margin or less than 1 mm to print on, when two papers share a
// name key, when the papers are not numbered 1, 2, ... in order, when a range
// of sizes became a paper, or when the count of papers left out is not that
// of the media that cannot be. Returns 0, as libFuzzer expects.
int FuzzServerMedia(const std::uint8_t* data, std::size_t size);
