#pragma once

#include <cstddef>
#include <memory>

namespace platform {

// The size of a huge page (x86-64 and the usual arm64 kernels).
inline constexpr std::size_t hugePageBytes = std::size_t(1) << 21;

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
// The whole huge pages of a block of allocateLargeBlock(bytes) that lie
// before `end`, given back to the system at once: their content is not
// needed any more, and the pages serve the memory the process maps next,
// which then needs no pages the system has not had for long (those cost the
// most to clear). Read later, they hold zeros. Nothing for a block of less
// than 2 MiB.
void releaseLargeBlockFront(void* block, std::size_t bytes, const void* end) noexcept;

// An array of `count` elements in a large block, given back when it goes;
// the elements are left uninitialised (T must need no construction).
struct LargeBlockDeleter {
    std::size_t bytes = 0;
    void operator()(void* block) const noexcept { freeLargeBlock(block, bytes); }
};
template <typename T> using LargeArray = std::unique_ptr<T[], LargeBlockDeleter>;

template <typename T> LargeArray<T> allocateLargeArray(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    return LargeArray<T>(static_cast<T*>(allocateLargeBlock(bytes)), LargeBlockDeleter{bytes});
}

// A standard allocator on large blocks, for a container that grows large:
// std::vector<T, LargeBlockAllocator<T>>.
template <typename T> struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() = default;
    template <typename U> LargeBlockAllocator(const LargeBlockAllocator<U>&) {}
    T* allocate(std::size_t count) {
        return static_cast<T*>(allocateLargeBlock(count * sizeof(T)));
    }
    void deallocate(T* elements, std::size_t count) noexcept {
        freeLargeBlock(elements, count * sizeof(T));
    }
    bool operator==(const LargeBlockAllocator&) const = default;
};

} // namespace platform
