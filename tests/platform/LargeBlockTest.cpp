#include "LargeBlock.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

// A mapped block given back serves the next block of its size, whole and
// writable; a block of another size is one of its own, and a small block
// comes from the heap.
TEST(LargeBlock, BlockGivenBackServesTheNextOfItsSize) {
    constexpr std::size_t size = std::size_t(4) << 20;
    auto* first = static_cast<char*>(allocateLargeBlock(size));
    std::memset(first, 'a', size);
    freeLargeBlock(first, size);

    auto* again = static_cast<char*>(allocateLargeBlock(size));
    EXPECT_EQ(again, first);
    auto* other = static_cast<char*>(allocateLargeBlock(2 * size));
    EXPECT_NE(other, again);
    auto* small = static_cast<char*>(allocateLargeBlock(100));
    std::memset(again, 'b', size);
    std::memset(other, 'c', 2 * size);
    std::memset(small, 'd', 100);
    EXPECT_EQ(again[size - 1], 'b');
    EXPECT_EQ(other[2 * size - 1], 'c');
    EXPECT_EQ(small[99], 'd');
    freeLargeBlock(small, 100);
    freeLargeBlock(other, 2 * size);
    freeLargeBlock(again, size);
}
