#pragma once

#include <cstddef>
#include <cstdint>

// Takes the bytes as the font file (".afl", a settings file with a section
// per language file) and reads the fonts of a language from it; traps when the
// file has the language's section (or "Others") and a size read is above the
// small-desktop limit on a desktop that small (the fuzzer and the tests run
// on screens of the offscreen platform). Returns 0, as libFuzzer expects.
int FuzzFontFile(const std::uint8_t* data, std::size_t size);
// The fonts need a GUI application: one on the offscreen platform, made once
// before the first input.
void FuzzFontFileInit(int* argc, char*** argv);
