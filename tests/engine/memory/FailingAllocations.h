#pragma once

#include <cstddef>

// For its lifetime, every operator new of at least the given size throws
// std::bad_alloc (the test program replaces the global operator new).
class FailingAllocations {
public:
    explicit FailingAllocations(std::size_t FromSize);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};
