#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz target of the configuration reader: reads the bytes into a
// configuration through its from-memory entry, and traps when a numeric field of a record line
// that the file holds lies outside its range (other than at its fallback),
// when a text field keeps the comma's stand-in, or when writing the
// configuration and reading it back twice does not give the same values
// (reals to their decimals). Returns 0, as libFuzzer expects.
int FuzzCfgFile(const std::uint8_t* data, std::size_t size);
// File names read from the input may hold characters no file name can, about
// which Qt warns on every look-up; the run keeps quiet.
void FuzzCfgFileInit(int* argc, char*** argv);
