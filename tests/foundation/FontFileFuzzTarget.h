#pragma once

#include <cstddef>
#include <cstdint>

// Takes the bytes as the font file (".afl", a settings file with a section
// per language file) and reads the fonts of a language from it; traps when a
// size is above the small-desktop limit on a desktop that small (the fuzzer
// and the tests run without screens). Returns 0, as libFuzzer expects.
int FuzzFontFile(const std::uint8_t* data, std::size_t size);
