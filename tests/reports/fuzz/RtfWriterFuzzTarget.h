#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz target of the RTF writer. Input: a flags byte (bit 0: the texts are raw
// UTF-16 LE, else UTF-8; then borders, double outer lines, bold header, header
// fill, last-row line, footer page numbers, footer page in the left text),
// the column count, the row count, the first and last column of three column
// groups, the paragraphs per cell, the table-font number, eight column widths
// (from -8 to 55 mm), then the texts, separated by U+001F. The texts go,
// escaped, into every kind of paragraph, footer and table row. Traps unless
// the document's braces balance, it holds only printable 7-bit characters and
// CR LF, and every escaped text reads back as the text it came from.
int FuzzRtfWriter(const std::uint8_t* data, std::size_t size);
