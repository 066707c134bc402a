#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Fuzz targets of the survey-text readers: XML point files, instrument lines
// (the first line of the input is the instrument's model lines, the rest is
// received) and angle texts with the point-line parsers. Each traps when a
// rule of its reader is broken and returns 0, as libFuzzer expects.
int FuzzXmlPoints(const std::uint8_t* data, std::size_t size);
int FuzzInstrLines(const std::uint8_t* data, std::size_t size);
int FuzzAngleTexts(const std::uint8_t* data, std::size_t size);

// Makes the only instrument format (number 0) from a fuzz input's first line:
// "FORMAT" or "FORMAT|TEXTMASK"; bits 0 and 1 of flags give Supress0 and
// AcceptAlphaChar.
void InstallFuzzInstrument(std::string_view formatLine, std::uint8_t flags);
