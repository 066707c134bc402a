#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <vector>

// Splits [0, Count) into chunks of at least MinChunk items, at most one per
// hardware thread, and runs Work(Begin, End) for each on its own thread (the
// first on the caller's). Returns the chunk bounds: Bounds[i] .. Bounds[i + 1].
// An exception thrown by any chunk is rethrown here after all have ended.
std::vector<std::size_t> RunInChunks(std::size_t Count, std::size_t MinChunk,
                                     const std::function<void(std::size_t, std::size_t)>& Work);

// Runs Work(i) for i in [0, Count) on as many threads, the first on the
// caller's; rethrows as RunInChunks does.
void RunInParallel(std::size_t Count, const std::function<void(std::size_t)>& Work);

// std::stable_sort of Items by Less, its chunks sorted on their own threads
// and merged pairwise (the left run first, so the order is the same).
template <typename Item, typename Compare>
void StableSortInChunks(std::vector<Item>& Items, const Compare& Less) {
    constexpr std::size_t MinChunk = 1 << 15;
    const std::vector<std::size_t> Bounds =
        RunInChunks(Items.size(), MinChunk, [&](std::size_t Begin, std::size_t End) {
            std::stable_sort(std::next(Items.begin(), static_cast<std::ptrdiff_t>(Begin)),
                             std::next(Items.begin(), static_cast<std::ptrdiff_t>(End)), Less);
        });
    const std::size_t Chunks = Bounds.size() - 1;
    if (Chunks < 2)
        return;
    std::vector<Item> Merged(Items.size());
    for (std::size_t Width = 1; Width < Chunks; Width *= 2) {
        const std::size_t Pairs = (Chunks + 2 * Width - 1) / (2 * Width);
        RunInParallel(Pairs, [&](std::size_t Pair) {
            const auto At = [&](std::size_t Chunk) {
                return static_cast<std::ptrdiff_t>(Bounds[std::min(Chunk, Chunks)]);
            };
            const std::size_t First = Pair * 2 * Width;
            const auto Begin = Items.begin();
            std::merge(Begin + At(First), Begin + At(First + Width), Begin + At(First + Width),
                       Begin + At(First + 2 * Width), Merged.begin() + At(First), Less);
        });
        Items.swap(Merged);
    }
}
