#pragma once

#include <cstddef>
#include <cstdint>

// Loads the bytes as a language file and serves every line through every
// kind of lookup; traps when a served text breaks the file's rules (a caption
// or hint with ";", a line end, surrounding blanks or an "X") or the cursor
// leaves the lines read. Returns 0, as libFuzzer expects.
int FuzzLangFile(const std::uint8_t* data, std::size_t size);
