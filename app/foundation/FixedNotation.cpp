#include "FixedNotation.h"

#include "NumberFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using Wide = unsigned __int128;

// As in the general way: the value is first rounded to 18 significant
// digits, and at most 16 are written.
constexpr int expandedDigits = 18;
constexpr int maxWrittenDigits = 16;
// The fast way's range: 10^(minExponent - 1) <= |value| < 10^maxWrittenDigits.
constexpr int minExponent = -14;
constexpr int maxDecimals = 30;

constexpr std::array<std::uint64_t, 19> powersOfTen = [] {
    std::array<std::uint64_t, 19> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// 5^s for every scale s = 18 - exponent of the range.
constexpr std::array<Wide, expandedDigits - minExponent + 1> powersOfFive = [] {
    std::array<Wide, expandedDigits - minExponent + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 5;
    return powers;
}();

// floor(m * 2^q * 10^s) and how the part cut off compares with one half
// (-1 below, 0 equal, 1 above).
struct Scaled {
    Wide whole;
    int rest;
};

Scaled Scale(std::uint64_t m, int q, int s) {
    const Wide product = Wide(m) * powersOfFive[std::size_t(s)];
    const int shift = s + q; // product * 2^shift
    if (shift >= 0)
        return {product << shift, -1};
    const int cut = -shift;
    if (cut >= 128)
        return {0, -1};
    const Wide rest = product & ((Wide(1) << cut) - 1);
    const Wide half = Wide(1) << (cut - 1);
    return {product >> cut, rest < half ? -1 : rest == half ? 0 : 1};
}

// value / 10^exponent (exponent 0 to 18), by a constant divisor each, which
// the compiler makes a multiplication.
std::uint64_t DivideByPowerOfTen(std::uint64_t value, int exponent) {
    switch (exponent) {
    case 0:
        return value;
    case 1:
        return value / powersOfTen[1];
    case 2:
        return value / powersOfTen[2];
    case 3:
        return value / powersOfTen[3];
    case 4:
        return value / powersOfTen[4];
    case 5:
        return value / powersOfTen[5];
    case 6:
        return value / powersOfTen[6];
    case 7:
        return value / powersOfTen[7];
    case 8:
        return value / powersOfTen[8];
    case 9:
        return value / powersOfTen[9];
    case 10:
        return value / powersOfTen[10];
    case 11:
        return value / powersOfTen[11];
    case 12:
        return value / powersOfTen[12];
    case 13:
        return value / powersOfTen[13];
    case 14:
        return value / powersOfTen[14];
    case 15:
        return value / powersOfTen[15];
    case 16:
        return value / powersOfTen[16];
    case 17:
        return value / powersOfTen[17];
    default:
        return value / powersOfTen[18];
    }
}

// The digits the general way writes for |value| with `decimals` decimals, as
// `digits` * 10^`zeros`, in units of the last decimal; false outside the fast
// way's range.
bool ScaledDigits(std::uint64_t bits, int decimals, std::uint64_t& digits, int& zeros) {
    digits = 0;
    zeros = 0;
    const int biased = int(bits >> 52) & 0x7FF;
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    if (biased == 0 && fraction == 0)
        return true;
    if (biased == 0 || biased == 0x7FF)
        return false;
    const std::uint64_t m = fraction | (std::uint64_t(1) << 52);
    const int q = biased - 1075;
    // exponent: 10^(exponent - 1) <= |value| < 10^exponent; the guess from
    // the binary exponent is exact or one too small.
    int exponent = (((biased - 1023) * 78913) >> 18) + 1;
    Scaled scaled{};
    for (;;) {
        if (exponent < minExponent || exponent > maxWrittenDigits)
            return false;
        scaled = Scale(m, q, expandedDigits - exponent);
        if (scaled.whole >= powersOfTen[expandedDigits])
            ++exponent;
        else if (scaled.whole < powersOfTen[expandedDigits - 1])
            --exponent;
        else
            break;
    }
    // 18 significant digits, rounded half to even.
    std::uint64_t expanded = std::uint64_t(scaled.whole);
    if (scaled.rest > 0 || (scaled.rest == 0 && (expanded & 1) != 0))
        ++expanded;
    if (expanded == powersOfTen[expandedDigits]) {
        expanded = powersOfTen[expandedDigits - 1];
        if (++exponent > maxWrittenDigits)
            return false;
    }
    // Then half away from zero at the last digit written.
    const int keep = std::min(exponent + decimals, maxWrittenDigits);
    if (keep < 0)
        return true;
    // One division by a power of ten keeps the digit that rounds.
    const std::uint64_t withRoundingDigit = DivideByPowerOfTen(expanded, expandedDigits - keep - 1);
    digits = withRoundingDigit / 10;
    if (withRoundingDigit % 10 >= 5)
        ++digits;
    zeros = exponent + decimals - keep;
    return true;
}

// The fixed text into `out` (room for 50 characters); its length, or -1
// outside the fast way's range.
int WriteFixed(char16_t* out, double value, int decimals, char16_t separator) {
    if (decimals > maxDecimals)
        return -1;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::uint64_t digits = 0;
    int zeros = 0;
    if (!ScaledDigits(bits, decimals, digits, zeros))
        return -1;
    // The digits of the scaled value, without leading zeros (none for 0).
    char scaled[maxWrittenDigits + 1 + maxDecimals];
    int count = 0;
    if (digits != 0) {
        count = int(std::to_chars(scaled, scaled + sizeof scaled, digits).ptr - scaled);
        std::memset(scaled + count, '0', std::size_t(zeros));
        count += zeros;
    }
    char16_t* p = out;
    if ((bits >> 63) != 0 && digits != 0)
        *p++ = u'-';
    const int integerDigits = count - decimals;
    if (integerDigits <= 0)
        *p++ = u'0';
    for (int i = 0; i < integerDigits; ++i)
        *p++ = char16_t(scaled[i]);
    if (decimals > 0) {
        *p++ = separator;
        for (int i = integerDigits; i < 0; ++i)
            *p++ = u'0';
        for (int i = std::max(integerDigits, 0); i < count; ++i)
            *p++ = char16_t(scaled[i]);
    }
    return int(p - out);
}

} // namespace

namespace {

thread_local int nonFiniteNumberTexts = 0;

} // namespace

int NonFiniteNumberTexts() {
    return nonFiniteNumberTexts;
}

void CountNonFiniteNumber(double value) {
    if (!std::isfinite(value))
        ++nonFiniteNumberTexts;
}

FixedText::FixedText(double value, int width, int decimals) {
    CountNonFiniteNumber(value);
    const char16_t separator = NumberFormat::decimalSeparator().unicode();
    // Trimming looks for the separator: a digit or "-" could be found first.
    const bool plainSeparator = (separator < u'0' || separator > u'9') && separator != u'-';
    decimals = std::max(decimals, 0);
    const int length =
        plainSeparator && width < room ? WriteFixed(buffer_, value, decimals, separator) : -1;
    if (length < 0) {
        general_ = FloatToTextFixedByDigits(value, width, decimals);
        return;
    }
    size_ = length;
    if (width == 0 && decimals > 0) {
        // Trailing zeros go, down to one decimal.
        const qsizetype minLength = length - decimals + 1;
        qsizetype size = length;
        while (size > minLength && buffer_[size - 1] == u'0')
            --size;
        size_ = size;
    } else if (width > length) {
        std::memmove(buffer_ + (width - length), buffer_, std::size_t(length) * sizeof(char16_t));
        std::fill(buffer_, buffer_ + (width - length), u' ');
        size_ = width;
    }
}
