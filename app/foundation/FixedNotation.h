#pragma once

#include "NumberFormat.h"

#include <QString>
#include <QStringView>

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The text of FloatToTextFixed (FctStrNumbers.h), made without a heap
// allocation for the values a drawing holds: |value| from 1E-15 to below 1E16
// and 0, up to 30 decimals, a width below 64 and a decimal separator that is
// neither a digit nor "-". Such a value is written straight from its binary
// form; any other goes the general way, through its decimal digits.
class FixedText {
public:
    FixedText(double value, int width, int decimals);

    QStringView view() const {
        return size_ >= 0 ? QStringView(buffer_, size_) : QStringView(general_);
    }
    QString toString() const { return size_ >= 0 ? view().toString() : general_; }

private:
    static constexpr int room = 64;
    char16_t buffer_[room];
    qsizetype size_ = -1; // -1: the text is general_
    QString general_;
};

// The room FixedBytes needs at `out`: the longest text it writes.
constexpr int FixedBytesRoom = 48;

namespace fixed_bytes {

// The texts FixedBytes made last, by value and decimals: a drawing writes
// the same coordinates, heights and levels again and again. One cache line
// each. Only a text written for decimals from 0 to 30 and a separator that
// bytes take is kept, under a key of the two that no other pair of them
// gives: a value found under its key needs no check of either.
struct alignas(64) Recent {
    std::uint64_t bits = 0;
    std::uint64_t key = 0; // matches no key (NumberFormat::Stored::keyMark)
    std::int8_t size = 0;
    char text[63 - 2 * sizeof(std::uint64_t)] = {};
};
static_assert(sizeof(Recent) == 64);
static_assert(sizeof(Recent::text) < FixedBytesRoom);

// A 4096th of a hash each: a profile's band lines and texts come back to
// the x of every station once a band, a thousand stations and more apart,
// and 256 KiB still sit in a core's second-level cache. Cleared, the table
// takes no room in the executable. It is reached without a call from the
// writers it is inlined into: the program links this code into its
// executables only, never into a library loaded later.
constexpr std::size_t recentCount = 4096;
[[gnu::tls_model("initial-exec")]] extern constinit thread_local std::array<Recent, recentCount>
    recent;

// The key of `decimals` and a separator in bits 32 to 47 with keyMark, as
// NumberFormat stores it.
inline std::uint64_t Key(int decimals, std::uint64_t separatorAbove32) {
    return std::uint64_t(std::uint32_t(decimals)) | separatorAbove32;
}

// The entry of a table of Count for `bits` and `decimals`.
template <typename Entry, std::size_t Count>
Entry& EntryOf(std::array<Entry, Count>& table, std::uint64_t bits, int decimals) {
    static_assert(std::has_single_bit(Count));
    const std::uint64_t hash =
        (bits ^ (bits >> 29) ^ std::uint64_t(decimals)) * 0x9E3779B97F4A7C15U;
    return table[hash >> (64 - std::countr_zero(Count))];
}

// FixedBytes for a value its table does not hold: the text written and kept
// in `entry`, or -1.
int WriteAndKeep(char* out, Recent& entry, std::uint64_t bits, int decimals, char16_t separator);

} // namespace fixed_bytes

// The text of FixedText(value, 0, decimals) as bytes at `out`, which has
// room for FixedBytesRoom bytes (all of which may be written); its length.
// -1, and no text, when that text is not written straight from the binary
// form or the decimal separator is not printable ASCII: the caller then
// takes FixedText, which also counts a value that is not finite. A text kept
// from before is copied inline, where the entity lists add their numbers.
inline int FixedBytes(char* out, double value, int decimals) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // The separator read once, for the key and the text alike.
    const std::uint64_t separatorAbove32 =
        NumberFormat::Stored::decimalCharAbove32.load(std::memory_order_relaxed);
    const std::uint64_t key = fixed_bytes::Key(decimals, separatorAbove32);
    fixed_bytes::Recent& entry = fixed_bytes::EntryOf(fixed_bytes::recent, bits, decimals);
    // One test of both words.
    if (((entry.bits ^ bits) | (entry.key ^ key)) == 0) [[likely]] {
        // A copy of fixed size is a few moves, no call.
        std::memcpy(out, entry.text, sizeof entry.text);
        return entry.size;
    }
    return fixed_bytes::WriteAndKeep(out, entry, bits, decimals, char16_t(separatorAbove32 >> 32));
}

// The general way of FixedText: the value expanded to its 18 significant
// digits first (FctStrNumbers.h), any value.
QString FloatToTextFixedByDigits(double value, int width, int decimals);

// How many values that are not finite (infinities, NaN) were made texts on
// this thread by FixedText and FloatToTextGen, which write the numbers of
// the drawing programs: a program counts them while it is written and holds
// none.
int NonFiniteNumberTexts();
// Adds values counted on another thread that wrote part of this thread's
// program.
void AddNonFiniteNumberTexts(int count);
// Counts the value when it is not finite.
void CountNonFiniteNumber(double value);
