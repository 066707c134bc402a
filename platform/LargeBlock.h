#pragma once

#include <cstddef>

namespace platform {

// Memory for a large buffer that is filled once from start to end; its
// content is undefined. From 2 MiB up it is made of whole huge pages where the
// system offers them, so that a page fault maps 2 MiB instead of 4 KiB;
// smaller buffers come from the heap. Throws std::bad_alloc when there is no
// memory.
void* allocateLargeBlock(std::size_t bytes);
// Gives back a block of allocateLargeBlock(bytes). Blocks from 2 MiB up are
// kept, up to 256 MiB in all, for the next blocks of their size: fresh pages
// cost the system a clearing each, which a kept block spares while the system
// leaves it its pages (it may take them back whenever it runs short).
void freeLargeBlock(void* block, std::size_t bytes) noexcept;

} // namespace platform
