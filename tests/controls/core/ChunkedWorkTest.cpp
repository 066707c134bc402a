/*
 * Checks helpers that split work on many items into chunks. One test sorts pairs with
 * StableSortInChunks and demands the exact result of std::stable_sort. The other lets RunInChunks
 * raise a counter for each item, checks the returned bounds and then makes a chunk throw.
 */
#include "ChunkedWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

TEST(ChunkedWork, SortInChunksKeepsTheOrderOfStableSort) {
    // Many equal keys, so that a merge taking the right run first would show.
    for (const std::size_t Count : {std::size_t{0}, std::size_t{1000}, std::size_t{300'001}}) {
        SCOPED_TRACE(Count);
        std::vector<std::pair<int, int>> Items(Count);
        std::uint32_t State = 12345;
        for (std::size_t i = 0; i < Count; ++i) {
            State = State * 1664525u + 1013904223u;
            // Keys run from 0 to 49 and the second number is the start position, so a swap of
            // equal keys makes the vectors differ.
            Items[i] = {static_cast<int>(State >> 24) % 50, static_cast<int>(i)};
        }
        const auto ByKey = [](const auto& A, const auto& B) { return A.first < B.first; };
        auto Expected = Items;
        std::stable_sort(Expected.begin(), Expected.end(), ByKey);
        StableSortInChunks(Items, ByKey);
        EXPECT_EQ(Items, Expected);
    }
}

TEST(ChunkedWork, ChunksCoverEveryItemOnceAndPassOnAFailure) {
    std::vector<int> Seen(200'000, 0);
    const auto Bounds = RunInChunks(Seen.size(), 1000, [&](std::size_t Begin, std::size_t End) {
        for (std::size_t i = Begin; i < End; ++i)
            ++Seen[i];
    });
    EXPECT_EQ(Bounds.front(), 0u);
    EXPECT_EQ(Bounds.back(), Seen.size());
    EXPECT_EQ(std::count(Seen.begin(), Seen.end(), 1), static_cast<long>(Seen.size()));
    EXPECT_THROW(RunInChunks(Seen.size(), 1000,
                             [&](std::size_t, std::size_t End) {
                                 // Just the chunk that ends at the last item throws, and the
                                 // caller must still get its exception.
                                 if (End == Seen.size())
                                     throw std::runtime_error("chunk failed");
                             }),
                 std::runtime_error);
}
