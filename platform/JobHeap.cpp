#include "JobHeap.h"

#include "LargeBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <malloc.h>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define SORVAN_OWN_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVAN_OWN_ALLOCATOR 0
#endif
#endif
#ifndef SORVAN_OWN_ALLOCATOR
#define SORVAN_OWN_ALLOCATOR 1
#endif

namespace platform {

#if SORVAN_OWN_ALLOCATOR
namespace {

constexpr std::size_t room = std::size_t(1) << 30;
// The largest block glibc serves from the heap when told to.
constexpr int largestHeapBlock = 32 << 20;
// glibc's own limit of mapped blocks.
constexpr int mappedBlocks = 65536;

} // namespace

void PrepareHeapForOneLargeJob() {
    // The room is kept whatever is freed at its top, and blocks up to
    // largestHeapBlock come from it instead of mappings of their own.
    if (mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max()) == 0 ||
        mallopt(M_MMAP_THRESHOLD, largestHeapBlock) == 0)
        return;
    // The room: one block taken from the heap (not mapped apart), advised
    // and given back, so that it stays at the heap's top for what follows.
    mallopt(M_MMAP_MAX, 0);
    void* block = std::malloc(room);
    mallopt(M_MMAP_MAX, mappedBlocks);
    if (block == nullptr)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + hugePageBytes - 1) & ~(hugePageBytes - 1);
    const std::uintptr_t end = (start + room) & ~(hugePageBytes - 1);
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    std::free(block);
}
#else
void PrepareHeapForOneLargeJob() {}
#endif

} // namespace platform
