#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz target of the spreadsheet export's cell texts. Input: a flags byte
// (bit 0 UTF-16 LE text, else UTF-8; bits 1-3 the value type of the second
// column, modulo 5; bit 4 digit grouping), then text whose parts between
// U+001E are the sheet name and up to 64 cells. The table (the parts as a
// text column and as a column of the chosen type) is written to an .xlsx file
// and read back. Traps when the export fails, when the file holds a formula,
// or when a text cell does not read back as its text (cut to 32,767
// characters, lone surrogates, noncharacters and zeros as U+FFFD); returns 0.
int FuzzSpreadsheetCells(const std::uint8_t* data, std::size_t size);
