#pragma once

#include <cstddef>
#include <cstdint>

// Takes the bytes as the program's settings file and reads the record of the
// chosen language file from it, then writes that name back and reads it
// again; traps when the name read keeps blanks or control characters at its
// ends or does not come
// back the same. Returns 0, as libFuzzer expects.
int FuzzLangFileRecord(const std::uint8_t* data, std::size_t size);
