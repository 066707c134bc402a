#include "LargeBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace platform {

namespace {

std::size_t WholeHugePages(std::size_t bytes) {
    return (bytes + hugePageBytes - 1) / hugePageBytes * hugePageBytes;
}

// Mapped blocks given back, for the next blocks of the same size.
class KeptBlocks {
public:
    // A kept block of the size, or null.
    void* take(std::size_t size) {
        const std::lock_guard lock(mutex_);
        for (std::size_t i = blocks_.size(); i-- > 0;) {
            if (blocks_[i].size == size) {
                void* block = blocks_[i].block;
                blocks_.erase(blocks_.begin() + std::ptrdiff_t(i));
                bytes_ -= size;
                return block;
            }
        }
        return nullptr;
    }

    // False when keeping it would pass the bound.
    bool keep(void* block, std::size_t size) noexcept {
        const std::lock_guard lock(mutex_);
        if (bytes_ + size > maxBytes || blocks_.size() == blocks_.capacity())
            return false;
        // The content is not needed: the system may take the pages back.
        ::madvise(block, size, MADV_FREE);
        blocks_.push_back({block, size});
        bytes_ += size;
        return true;
    }

private:
    static constexpr std::size_t maxBytes = std::size_t(256) << 20;
    struct Kept {
        void* block;
        std::size_t size;
    };
    std::mutex mutex_;
    // Room for every block the bound allows, so that keeping never allocates.
    std::vector<Kept> blocks_ = [] {
        std::vector<Kept> blocks;
        blocks.reserve(maxBytes / hugePageBytes);
        return blocks;
    }();
    std::size_t bytes_ = 0;
};

KeptBlocks& keptBlocks() {
    // Never destroyed: blocks may be given back while the program ends.
    static KeptBlocks* const kept = new KeptBlocks;
    return *kept;
}

} // namespace

void* allocateLargeBlock(std::size_t bytes) {
    if (bytes < hugePageBytes) {
        void* block = std::malloc(bytes == 0 ? 1 : bytes);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return block;
    }
    const std::size_t size = WholeHugePages(bytes);
    if (void* kept = keptBlocks().take(size))
        return kept;
    // Mapped with room to start on a huge-page boundary; the rest is given back.
    void* mapped = ::mmap(nullptr, size + hugePageBytes, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + hugePageBytes - 1) & ~(hugePageBytes - 1);
    if (aligned > start) {
        ::munmap(mapped, aligned - start);
    }
    if (const std::uintptr_t end = start + size + hugePageBytes; end > aligned + size) {
        ::munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
    }
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void releaseLargeBlockFront(void* block, std::size_t bytes, const void* end) noexcept {
    if (bytes < hugePageBytes)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const auto stop = std::min(reinterpret_cast<std::uintptr_t>(end), start + bytes);
    const std::uintptr_t whole = stop > start ? (stop - start) & ~(hugePageBytes - 1) : 0;
    if (whole > 0)
        ::madvise(block, whole, MADV_DONTNEED);
}

void freeLargeBlock(void* block, std::size_t bytes) noexcept {
    if (bytes < hugePageBytes) {
        std::free(block);
    } else if (!keptBlocks().keep(block, WholeHugePages(bytes))) {
        ::munmap(block, WholeHugePages(bytes));
    }
}

} // namespace platform
