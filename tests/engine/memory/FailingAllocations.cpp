// The test program's global operator new and delete: malloc and free, with
// allocations from a given size failing while a FailingAllocations lives.
#include "FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// One limit serves the whole program, so two FailingAllocations alive together do not add up: the
// later size replaces the earlier, and the first destructor ends the failing for both.
std::atomic<std::size_t> failFrom{0}; // 0: nothing fails

void* Allocate(std::size_t size) noexcept {
    const std::size_t limit = failFrom.load(std::memory_order_relaxed);
    // With a limit of 1, a request of 1 byte or more fails, while a request of 0 still succeeds.
    if (limit != 0 && size >= limit)
        return nullptr;
    // malloc(0) may return null, which AllocateOrThrow would take for a failure.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

} // namespace

FailingAllocations::FailingAllocations(std::size_t FromSize) {
    failFrom = FromSize;
}

FailingAllocations::~FailingAllocations() {
    failFrom = 0;
}

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
// The forms below all end in free, since both Allocate paths take their memory from malloc.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
