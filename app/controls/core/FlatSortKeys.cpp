/*
 * Builds the sort keys of all rows in parallel, joins them into one buffer and compares rows from
 * it. Each chunk fills its own bytes, then the pieces are joined in row order and their offsets
 * moved to match. Last, FCommon is measured, the point from which Prefix and the comparisons
 * start. A sort can thus settle most pairs by number and prefix and call CompareAfterPrefix only
 * for ties.
 */
#include "FlatSortKeys.h"

#include <mutex>
#include <utility>

namespace {
constexpr std::size_t MinChunk = 1 << 14;
constexpr std::size_t PrefixPartBytes = 8;
// Has to match the two prefix parts OrderByFlatKeys keeps per entry, since CompareAfterPrefix
// skips this many bytes unseen.
constexpr std::size_t PrefixBytes = 2 * PrefixPartBytes;
} // namespace

TFlatSortKeys::TFlatSortKeys(std::size_t Rows, std::uint32_t NoBytesFrom,
                             const std::function<TWriteRow()>& MakeWriter)
    : FNumbers(Rows), FOffsets(Rows + 1, 0), FNoBytesFrom(NoBytesFrom) {
    // Each chunk writes its bytes apart, with offsets from its own start.
    std::mutex Lock;
    std::vector<std::pair<std::size_t, std::vector<unsigned char>>> Pieces;
    RunInChunks(Rows, MinChunk, [&](std::size_t Begin, std::size_t End) {
        const TWriteRow Write = MakeWriter();
        std::vector<unsigned char> Bytes;
        Bytes.reserve((End - Begin) * 32);
        // Row i writes only FNumbers[i] and FOffsets[i + 1], so chunks never touch the same
        // element and only Pieces needs the lock.
        for (std::size_t i = Begin; i < End; ++i) {
            const std::size_t Before = Bytes.size();
            FNumbers[i] = Write(i, Bytes);
            // Cutting back to Before gives the row length 0.
            if (FNumbers[i] >= NoBytesFrom)
                Bytes.resize(Before);
            FOffsets[i + 1] = Bytes.size();
        }
        const std::lock_guard<std::mutex> Guard(Lock);
        Pieces.emplace_back(Begin, std::move(Bytes));
    });
    // Chunks may finish in any order; sorting by first row restores the row order that the offsets
    // rely on.
    std::sort(Pieces.begin(), Pieces.end(),
              [](const auto& A, const auto& B) { return A.first < B.first; });
    std::size_t Total = 0;
    for (const auto& Piece : Pieces)
        Total += Piece.second.size();
    FBytes.reserve(Total);
    for (std::size_t p = 0; p < Pieces.size(); ++p) {
        const std::size_t Base = FBytes.size();
        const std::size_t End = p + 1 < Pieces.size() ? Pieces[p + 1].first : Rows;
        // If the first piece holds 5 bytes, a local end of 4 in the second becomes 9.
        for (std::size_t i = Pieces[p].first; i < End; ++i)
            FOffsets[i + 1] += Base;
        FBytes.insert(FBytes.end(), Pieces[p].second.begin(), Pieces[p].second.end());
        // Swapping with an empty vector frees the piece's memory now, not at the end of the
        // constructor.
        std::vector<unsigned char>().swap(Pieces[p].second);
    }
    // The bytes that every row with bytes starts with decide nothing.
    const unsigned char* Model = nullptr;
    for (std::size_t i = 0; i < Rows; ++i) {
        if (FNumbers[i] >= NoBytesFrom)
            continue;
        const unsigned char* Key = FBytes.data() + FOffsets[i];
        const std::size_t Length = FOffsets[i + 1] - FOffsets[i];
        if (Model == nullptr) {
            Model = Key;
            FCommon = Length;
            continue;
        }
        FCommon = std::min(FCommon, Length);
        // Shrinks to what this key shares with the first one: "abcd" and "abx" leave 2. A single
        // row with bytes leaves its whole length.
        FCommon = static_cast<std::size_t>(std::mismatch(Key, Key + FCommon, Model).first - Key);
        if (FCommon == 0)
            break;
    }
}

std::uint64_t TFlatSortKeys::Prefix(std::size_t Row, std::size_t Part) const {
    const std::size_t Begin = FOffsets[Row];
    const std::size_t Length = FOffsets[Row + 1] - Begin;
    std::uint64_t Value = 0;
    for (std::size_t j = 0; j < PrefixPartBytes; ++j) {
        const std::size_t At = FCommon + Part * PrefixPartBytes + j;
        // The first byte lands highest, so comparing the numbers orders like memcmp. Zero padding
        // makes a key that ended look like one with real zero bytes; the length test in
        // CompareBytesFrom tells them apart.
        Value = Value << 8 | (At < Length ? FBytes[Begin + At] : 0U);
    }
    return Value;
}

int TFlatSortKeys::CompareBytesFrom(std::size_t A, std::size_t B, std::size_t From) const {
    const std::size_t LengthA = FOffsets[A + 1] - FOffsets[A];
    const std::size_t LengthB = FOffsets[B + 1] - FOffsets[B];
    const std::size_t Shorter = std::min(LengthA, LengthB);
    // A key may end before From, and rows without bytes have length 0. The start is then pulled
    // back to the shorter end and the lengths decide.
    From = std::min(From, Shorter);
    if (Shorter > From) {
        const int Order = std::memcmp(FBytes.data() + FOffsets[A] + From,
                                      FBytes.data() + FOffsets[B] + From, Shorter - From);
        if (Order != 0)
            return Order < 0 ? -1 : 1;
    }
    return LengthA == LengthB ? 0 : (LengthA < LengthB ? -1 : 1);
}

int TFlatSortKeys::Compare(std::size_t A, std::size_t B) const {
    if (FNumbers[A] != FNumbers[B])
        return FNumbers[A] < FNumbers[B] ? -1 : 1;
    // Equal numbers mean that both rows have bytes or neither has, so skipping FCommon passes over
    // equal bytes only.
    return CompareBytesFrom(A, B, FCommon);
}

int TFlatSortKeys::CompareAfterPrefix(std::size_t A, std::size_t B) const {
    return CompareBytesFrom(A, B, FCommon + PrefixBytes);
}
