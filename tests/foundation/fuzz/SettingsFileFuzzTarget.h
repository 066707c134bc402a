#pragma once

#include <cstddef>
#include <cstdint>

// Reads a settings file's bytes and runs every reader of the settings file
// over its keys; traps when the content does not survive being written and
// read again. Returns 0, as libFuzzer expects.
int FuzzSettingsFile(const std::uint8_t* data, std::size_t size);
