#pragma once

#include <cstddef>

namespace platform {

// Memory for a large buffer that is filled once from start to end. From 2 MiB
// up it is made of whole huge pages where the system offers them, so that a
// page fault maps 2 MiB instead of 4 KiB; smaller buffers come from the heap.
// Throws std::bad_alloc when there is no memory.
void* allocateLargeBlock(std::size_t bytes);
// Gives back a block of allocateLargeBlock(bytes).
void freeLargeBlock(void* block, std::size_t bytes) noexcept;

} // namespace platform
