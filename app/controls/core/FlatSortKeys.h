#pragma once

#include "ChunkedWork.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// The sort keys of a table's rows in one buffer: per row a number (compared
// first) and bytes compared as memcmp does, the shorter first when one starts
// the other. Sorting compares them without following a pointer per key: the
// row's number and sixteen of its bytes, from the first byte in which any
// keys differ, travel with the row.
class TFlatSortKeys {
public:
    // Writes row i's bytes to Bytes and returns its number.
    using TWriteRow =
        std::function<std::uint32_t(std::size_t i, std::vector<unsigned char>& Bytes)>;

    TFlatSortKeys() = default;
    // Builds the keys of Rows rows in chunks on one thread per core; each
    // chunk gets its own writer from MakeWriter. Rows whose number is
    // NoBytesFrom or more have no bytes: whatever they write is dropped.
    TFlatSortKeys(std::size_t Rows, std::uint32_t NoBytesFrom,
                  const std::function<TWriteRow()>& MakeWriter);

    std::size_t Size() const { return FNumbers.size(); }
    std::uint32_t Number(std::size_t Row) const { return FNumbers[Row]; }
    // Bytes Part * 8 .. Part * 8 + 7 from the first in which keys differ, as
    // one big-endian number, zero padded.
    std::uint64_t Prefix(std::size_t Row, std::size_t Part) const;
    // The order of two rows' keys: -1, 0 or 1.
    int Compare(std::size_t A, std::size_t B) const;
    // Rows without bytes (number NoBytesFrom or more): empty cells.
    bool IsEmpty(std::size_t Row) const { return FNumbers[Row] >= FNoBytesFrom; }
    // Compare, turned round for a descending order unless a row is empty:
    // empty rows come last, in their own ascending order, both ways.
    int CompareDirected(std::size_t A, std::size_t B, bool Ascending) const {
        const int Order = Compare(A, B);
        return Ascending || IsEmpty(A) || IsEmpty(B) ? Order : -Order;
    }
    // The same, for two rows whose numbers and both prefix parts are equal.
    int CompareAfterPrefix(std::size_t A, std::size_t B) const;

private:
    int CompareBytesFrom(std::size_t A, std::size_t B, std::size_t From) const;

    std::vector<std::uint32_t> FNumbers;
    std::vector<unsigned char> FBytes;
    std::vector<std::size_t> FOffsets; // Size() + 1
    std::size_t FCommon = 0;           // leading bytes that all rows with bytes share
    std::uint32_t FNoBytesFrom = 0;
};

// The stable order of the rows by their main keys, equal ones by
// TieBreak(0, a, b), then by the dependent keys (when given) and
// TieBreak(1, a, b); element k is the row that goes to place k. Descending
// turns every comparison round except that empty keys stay last; equal rows
// keep their order either way.
template <typename TieBreak>
std::vector<int> OrderByFlatKeys(const TFlatSortKeys& Main, const TFlatSortKeys* Dependent,
                                 const TieBreak& Tie, bool Ascending = true) {
    struct TEntry {
        std::uint64_t Prefix[2];
        std::uint32_t Number;
        std::int32_t Row;
    };
    std::vector<TEntry> Entries(Main.Size());
    RunInChunks(Main.Size(), 1 << 15, [&](std::size_t Begin, std::size_t End) {
        for (std::size_t i = Begin; i < End; ++i)
            Entries[i] = {{Main.Prefix(i, 0), Main.Prefix(i, 1)},
                          Main.Number(i),
                          static_cast<std::int32_t>(i)};
    });
    StableSortInChunks(Entries, [&](const TEntry& A, const TEntry& B) {
        const auto a = static_cast<std::size_t>(A.Row);
        const auto b = static_cast<std::size_t>(B.Row);
        const bool Flip = !Ascending && !Main.IsEmpty(a) && !Main.IsEmpty(b);
        if (A.Number != B.Number)
            return Flip ? A.Number > B.Number : A.Number < B.Number;
        if (A.Prefix[0] != B.Prefix[0])
            return Flip ? A.Prefix[0] > B.Prefix[0] : A.Prefix[0] < B.Prefix[0];
        if (A.Prefix[1] != B.Prefix[1])
            return Flip ? A.Prefix[1] > B.Prefix[1] : A.Prefix[1] < B.Prefix[1];
        int Order = Main.CompareAfterPrefix(a, b);
        if (Order == 0)
            Order = Tie(0, a, b);
        if (Flip)
            Order = -Order;
        if (Order == 0 && Dependent != nullptr) {
            Order = Dependent->CompareDirected(a, b, Ascending);
            if (Order == 0)
                Order = Ascending || Dependent->IsEmpty(a) ? Tie(1, a, b) : -Tie(1, a, b);
        }
        return Order != 0 ? Order < 0 : A.Row < B.Row;
    });
    std::vector<int> Order(Entries.size());
    for (std::size_t k = 0; k < Entries.size(); ++k)
        Order[k] = Entries[k].Row;
    return Order;
}
