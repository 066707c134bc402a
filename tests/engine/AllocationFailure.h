#pragma once

// While an object of this class lives, every `operator new(std::size_t)` of
// the test program throws std::bad_alloc, so that code which survives running
// out of memory can be driven there. Other allocations pass through to the
// allocator in use (the sanitizer's, when the program is built with one).
class ScopedAllocationFailure {
public:
    ScopedAllocationFailure();
    ~ScopedAllocationFailure();
    ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};
