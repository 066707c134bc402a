#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz target of the cell-text routines. Input: a flags byte (bit 0: the text
// is raw UTF-16 LE, else UTF-8; bit 1: the formats exclude their bounds), the
// typed key as two bytes (UTF-16 LE), the decimals byte, then the cell text.
// The text goes through the validity, display and marker of all nine cell
// types, with and without bounds, and through the angle, real and hexadecimal
// readers and the paste clean-up of every type; the key through the typing
// filter of every type. Traps when a rule
// is broken; returns 0, as libFuzzer expects.
int FuzzCellText(const std::uint8_t* data, std::size_t size);
