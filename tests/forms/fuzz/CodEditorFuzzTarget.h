/*
 * Declares the fuzz entry that round-trips code-file bytes through the editor.
 */
#pragma once

#include <cstddef>
#include <cstdint>

/* Returns 0 when both readings agree; a mismatch aborts the process. */
int FuzzCodEditor(const std::uint8_t* data, std::size_t size);
