#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz targets of the project-file readers: each loads the bytes through the
// reader's from-memory entry, runs the queries over what was loaded and traps when a rule of the
// table is broken or (layer and band-table files) the table does not survive
// being saved and loaded again. Each returns 0, as libFuzzer expects.
int FuzzLayFile(const std::uint8_t* data, std::size_t size);
int FuzzRubFile(const std::uint8_t* data, std::size_t size);
int FuzzCodFile(const std::uint8_t* data, std::size_t size);
// The geographic point-file reader in each layout, with and without
// information lines; what it keeps is saved and loaded again.
int FuzzGeoCooFile(const std::uint8_t* data, std::size_t size);
