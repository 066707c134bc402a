#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz target of a points file loaded into a points grid. Input: an options
// byte (bits 0-1: the file kind XML, CSV, TXT or other text; bits 2-3: the
// grid's 4, 5 or 6 columns; bits 4-5: XY, NE or geographic coordinates; bit
// 6: the duplicate test, answered "do not ask again" at the second question;
// bit 7: a row limit of 50), then the file's bytes. Traps when a load that
// took no point changed the grid, when the grid passes its row limit, or
// when the points taken are not the rows added. Returns 0.
int FuzzPointsGridLoad(const std::uint8_t* data, std::size_t size);
