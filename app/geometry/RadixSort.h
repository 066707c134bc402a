#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Sorts the items stably by an unsigned key of at most `bits` bits,
// keyOf(item): a radix sort eleven bits at a time from the lowest, the counts
// of every digit taken in one pass, digits all items share skipped.
template <typename Item, typename KeyOf>
void RadixSortByKey(std::vector<Item>& items, int bits, const KeyOf& keyOf) {
    constexpr int DigitBits = 11;
    constexpr std::size_t Digits = std::size_t(1) << DigitBits;
    const int passes = (bits + DigitBits - 1) / DigitBits;
    std::vector<std::size_t> counts(std::size_t(passes) * Digits);
    for (const Item& item : items) {
        const std::uint64_t key = keyOf(item);
        for (int pass = 0; pass < passes; ++pass)
            ++counts[std::size_t(pass) * Digits + (key >> (pass * DigitBits) & (Digits - 1))];
    }
    std::vector<Item> other;
    for (int pass = 0; pass < passes; ++pass) {
        std::size_t* count = counts.data() + std::size_t(pass) * Digits;
        if (std::find(count, count + Digits, items.size()) != count + Digits)
            continue;
        std::size_t at = 0;
        for (std::size_t d = 0; d < Digits; ++d)
            at += std::exchange(count[d], at);
        other.resize(items.size());
        const int shift = pass * DigitBits;
        for (const Item& item : items)
            other[count[keyOf(item) >> shift & (Digits - 1)]++] = item;
        items.swap(other);
    }
}
