#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz targets of the point-list readers. Each writes the bytes as a file,
// loads it into a TCoo in every layout of its kind, checks the records and the
// progress reports, saves what was loaded and loads it again, and traps when a
// rule is broken. Each returns 0, as libFuzzer expects.
// Delimited, blank- and tab-separated text.
int FuzzCooTextFile(const std::uint8_t* data, std::size_t size);
// XML point files.
int FuzzCooXmlFile(const std::uint8_t* data, std::size_t size);
// Instrument data: the first line of the input is the instrument's model
// lines, the rest the file.
int FuzzCooInstrFile(const std::uint8_t* data, std::size_t size);
