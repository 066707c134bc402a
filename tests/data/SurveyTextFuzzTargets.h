#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz targets of the survey-text readers: XML point files, instrument lines
// (the first line of the input is the instrument's model lines, the rest is
// received) and angle texts with the point-line parsers. Each traps when a
// rule of its reader is broken and returns 0, as libFuzzer expects.
int FuzzXmlPoints(const std::uint8_t* data, std::size_t size);
int FuzzInstrLines(const std::uint8_t* data, std::size_t size);
int FuzzAngleTexts(const std::uint8_t* data, std::size_t size);
