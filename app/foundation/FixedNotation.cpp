#include "FixedNotation.h"

#include "NumberFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// 10^0 to 10^maxWrittenDigits, each exactly.
constexpr std::array<double, maxWrittenDigits + 1> exactPowersOfTen = [] {
    std::array<double, maxWrittenDigits + 1> powers{};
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

// The number of decimal digits of `value` (one for 0), below 10^18.
int DigitCount(std::uint64_t value) {
    // Setting the lowest bit crosses no power of ten from 10 up.
    value |= 1;
    const int guess = (int(std::bit_width(value)) * 1233) >> 12;
    return guess + (value >= powersOfTen[std::size_t(guess)] ? 1 : 0);
}

static_assert(powersOfFive.size() > maxDecimals);

// DirectDigits' rounding of `whole`, the digits kept (1 to below
// 10^maxWrittenDigits), by the part cut off: `rest`, below 2 * `half`. True, and `digits` found,
// unless the part is too near the bound for the quick comparison. In the width of the product's
// word that holds the cut.
template <typename Word>
bool RoundCutDigits(std::uint64_t whole, Word rest, Word half, std::uint64_t& digits) {
    digits = whole;
    if (rest >= half) {
        ++digits;
        return true;
    }
    // Up when half - rest <= half / 10^k, k the digits of the 18 past the
    // last one kept; 8^k < 10^k < 16^k decide all but a sliver. Digits below
    // 10^maxWrittenDigits leave k at least 2: that bound alone keeps most
    // parts from rounding, without counting the digits.
    const Word below = half - rest;
    constexpr int leastK = expandedDigits - maxWrittenDigits;
    if (below > (half >> (3 * leastK)))
        return true;
    const int k = expandedDigits - DigitCount(digits);
    if (below > (half >> (3 * k)))
        return true;
    // half is below 2^(width - 1): a longer shift would leave nothing too.
    constexpr int widestShift = int(sizeof(Word)) * 8 - 1;
    if (below <= (half >> std::min(4 * k, widestShift))) {
        ++digits;
        return true;
    }
    return false;
}

// The digits of ScaledDigits for the usual values, in units of the last
// decimal, from the one product |value| * 10^decimals: its whole part from
// 1 to below 10^16, rounded up when its fraction reaches the half less half a
// unit of the 18th significant digit (the expansion to 18 digits rounds such
// a fraction to the half, and the half rounds up). False, and nothing
// found, for a value outside those bounds or a fraction too near that
// bound for the quick comparison.
[[gnu::always_inline]] inline bool DirectDigits(std::uint64_t bits, int decimals,
                                                std::uint64_t& digits) {
    const int biased = int(bits >> 52) & 0x7FF;
    // From 2^-49 (above 1E-15, in the fast way's range) up.
    if (biased < 1023 - 49 || biased == 0x7FF)
        return false;
    const std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int shift = biased - 1075 + decimals;
    const Wide product = Wide(m) * powersOfFive[std::size_t(decimals)];
    const Wide limit = powersOfTen[maxWrittenDigits];
    if (shift >= 0) {
        // A whole number: no rounding.
        if (shift > 54 || product >= limit || (product << shift) >= limit)
            return false;
        digits = std::uint64_t(product << shift);
        return true;
    }
    const int cut = -shift;
    if (cut < 64) {
        // The usual values: the part cut off is in the product's low word.
        const auto low = std::uint64_t(product);
        const auto high = std::uint64_t(product >> 64);
        if ((high >> cut) != 0)
            return false;
        const std::uint64_t whole = high << (64 - cut) | low >> cut;
        if (whole == 0 || whole >= powersOfTen[maxWrittenDigits])
            return false;
        const std::uint64_t half = std::uint64_t(1) << (cut - 1);
        return RoundCutDigits(whole, low & (2 * half - 1), half, digits);
    }
    if (cut >= 128)
        return false;
    const Wide whole = product >> cut;
    if (whole == 0 || whole >= limit)
        return false;
    const Wide half = Wide(1) << (cut - 1);
    return RoundCutDigits(std::uint64_t(whole), product & (2 * half - 1), half, digits);
}

// The digits the general way writes for |value| with `decimals` decimals, as
// `digits` * 10^`zeros`, in units of the last decimal; false outside the fast
// way's range.
bool ScaledDigits(std::uint64_t bits, int decimals, std::uint64_t& digits, int& zeros) {
    zeros = 0;
    if (DirectDigits(bits, decimals, digits))
        return true;
    digits = 0;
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
    // From 1 up, the powers of ten are exact doubles: one comparison makes
    // the guess exact and saves a scaling.
    if (exponent >= 1 && exponent <= maxWrittenDigits &&
        std::bit_cast<double>(bits & ~(std::uint64_t(1) << 63)) >=
            exactPowersOfTen[std::size_t(exponent)])
        ++exponent;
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

constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// Writes `value` as `count` digits, with leading zeros, ending at `end`.
template <typename Unit> void WritePaddedDigits(Unit* end, std::uint64_t value, int count) {
    for (; count >= 2; count -= 2) {
        const char* pair = digitPairs + 2 * (value % 100);
        value /= 100;
        *--end = Unit(pair[1]);
        *--end = Unit(pair[0]);
    }
    if (count > 0)
        *--end = Unit('0' + value % 10);
}

// The digits `digits` * 10^`zeros` in units of the last of `decimals`
// decimals, without the fraction's trailing zeros down to one decimal.
void TrimTrailingZeros(std::uint64_t& digits, int& zeros, int& decimals) {
    if (digits == 0) {
        decimals = 1;
        return;
    }
    // The fraction's zeros that `zeros` holds go first, then those of the
    // digits.
    const int fromZeros = std::min(zeros, decimals - 1);
    zeros -= fromZeros;
    decimals -= fromZeros;
    if (zeros > 0)
        return;
    // At most 16 zeros end the digits: strips of 16, 8, 4, 2 and 1 take any
    // number of them, each by one division by a constant.
    const auto strip = [&](int count, std::uint64_t power) {
        if (count < decimals && digits % power == 0) {
            digits /= power;
            decimals -= count;
        }
    };
    strip(16, 10000000000000000U);
    strip(8, 100000000U);
    strip(4, 10000U);
    strip(2, 100U);
    strip(1, 10U);
}

// The fixed text into `out` (room for 50 characters), up to maxDecimals
// decimals; its length, or -1 outside the fast way's range. With `trim`, the
// trailing zeros of the fraction go, down to one decimal.
template <typename Unit>
int WriteFixedByScaling(Unit* out, std::uint64_t bits, int decimals, Unit separator, bool trim) {
    std::uint64_t digits = 0;
    int zeros = 0;
    if (!ScaledDigits(bits, decimals, digits, zeros))
        return -1;
    if (trim && decimals > 0)
        TrimTrailingZeros(digits, zeros, decimals);
    // The text is digits * 10^zeros with `decimals` of its digits after the
    // separator: the integer part, then the fraction's digits taken from
    // `digits` (padded with leading zeros), then its zeros.
    const int fractionZeros = std::min(zeros, decimals);
    const int fractionDigits = decimals - fractionZeros;
    std::uint64_t integerPart = digits;
    std::uint64_t fractionPart = 0;
    if (fractionDigits > expandedDigits) {
        integerPart = 0;
        fractionPart = digits;
    } else if (fractionDigits > 0) {
        integerPart = DivideByPowerOfTen(digits, fractionDigits);
        fractionPart = digits - integerPart * powersOfTen[std::size_t(fractionDigits)];
    }
    const int integerZeros = integerPart != 0 ? zeros - fractionZeros : 0;
    const int integerDigits = DigitCount(integerPart);
    Unit* p = out;
    if ((bits >> 63) != 0 && digits != 0)
        *p++ = Unit('-');
    p += integerDigits;
    WritePaddedDigits(p, integerPart, integerDigits);
    std::fill_n(p, integerZeros, Unit('0'));
    p += integerZeros;
    if (decimals > 0) {
        *p++ = separator;
        p += fractionDigits;
        WritePaddedDigits(p, fractionPart, fractionDigits);
        std::fill_n(p, fractionZeros, Unit('0'));
        p += fractionZeros;
    }
    return int(p - out);
}

// The digits of `value` (below 10^8) as eight bytes 0 to 9, the first digit
// in the lowest byte: split in halves, quarters and single digits, each
// lane divided by a multiplication that is exact for its range.
std::uint64_t EightDigits(std::uint64_t value) {
    const std::uint64_t halves = value / 10000 | (value % 10000) << 32;
    const std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007FU;
    const std::uint64_t pairs = hundreds | (halves - 100 * hundreds) << 16;
    const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000FU;
    return tens | (pairs - 10 * tens) << 8;
}

static_assert(std::endian::native == std::endian::little, "EightDigits' bytes are in memory order");

// The digits of a value below 10^16 as EightDigits makes them: the first
// eight in `first`, the last eight in `last`.
struct SixteenDigits {
    std::uint64_t first;
    std::uint64_t last;
};

#if defined(__SSE2__)

// The digits of two numbers below 10^4, in the lowest two 16-bit lanes, one
// a lane: each number times 4 spread over four lanes, divided there by 10^3,
// 10^2, 10 and 1 by two high multiplications (exact for this range), then
// each lane less ten times the one before it.
__m128i QuarterDigits(__m128i quarters) {
    const __m128i timesFour = _mm_slli_epi64(quarters, 2);
    const __m128i doubled = _mm_unpacklo_epi16(timesFour, timesFour);
    const __m128i spread = _mm_unpacklo_epi32(doubled, doubled);
    const __m128i reciprocals =
        _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768);
    const __m128i shifts =
        _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -32768, 1 << 7, 1 << 11, 1 << 13, -32768);
    const __m128i leading = _mm_mulhi_epu16(_mm_mulhi_epu16(spread, reciprocals), shifts);
    const __m128i tensBefore = _mm_slli_epi64(_mm_mullo_epi16(leading, _mm_set1_epi16(10)), 16);
    return _mm_sub_epi16(leading, tensBefore);
}

// Both halves of eight digits at once, in the two lanes of a vector: each
// split in quarters of four digits by a multiplication exact below 10^8,
// then made digits a quarter a lane.
SixteenDigits SixteenDigitsOf(std::uint64_t value) {
    const std::uint64_t first = value / powersOfTen[8];
    const std::uint64_t last = value - first * powersOfTen[8];
    const __m128i halves = _mm_set_epi64x(std::int64_t(last), std::int64_t(first));
    const __m128i upper =
        _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi32(int(0xD1B71759U))), 45);
    const __m128i lower = _mm_sub_epi32(halves, _mm_mul_epu32(upper, _mm_set1_epi32(10000)));
    const __m128i bytes = _mm_packus_epi16(QuarterDigits(_mm_unpacklo_epi16(upper, lower)),
                                           QuarterDigits(_mm_unpackhi_epi16(upper, lower)));
    return {std::uint64_t(_mm_cvtsi128_si64(bytes)),
            std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(bytes, bytes)))};
}

#else

SixteenDigits SixteenDigitsOf(std::uint64_t value) {
    return {EightDigits(value / powersOfTen[8]), EightDigits(value % powersOfTen[8])};
}

#endif

// The most decimals the usual way writes: its digits, below 10^16, then
// leave at least one for the integer part.
constexpr int maxUsualDecimals = maxWrittenDigits - 1;

// The room the usual way's text takes: a sign, two pieces of 16 characters
// and the separator.
constexpr int usualTextRoom = 2 + 2 * maxWrittenDigits;
static_assert(FixedBytesRoom >= usualTextRoom);

// The text of the usual way in two pieces of 16 characters as bytes: the
// integer part's digits lead the first, the fraction's the second.
struct UsualText {
    Wide integerPiece;
    Wide fractionPiece;
    bool negative;
    int integerDigits;
    int fractionDigits; // 0: no separator
};

// WriteFixedByScaling's text for the usual values: up to maxUsualDecimals
// decimals and digits, in units of the last decimal, that DirectDigits finds
// below 10^16. All 16 digits are made at once, in registers. False for any
// other value.
[[gnu::always_inline]] inline bool MakeUsualText(std::uint64_t bits, int decimals, bool trim,
                                                 UsualText& text) {
    std::uint64_t digits = 0;
    if (decimals > maxUsualDecimals || !DirectDigits(bits, decimals, digits) ||
        digits >= powersOfTen[maxWrittenDigits])
        return false;
    // Short values, as most with few decimals are, fill the last word alone.
    const SixteenDigits words =
        digits < powersOfTen[8] ? SixteenDigits{0, EightDigits(digits)} : SixteenDigitsOf(digits);
    const std::uint64_t first = words.first;
    const std::uint64_t last = words.last;
    // Digits are at least 1: one of the words holds a digit other than 0.
    const int leadingZeros =
        first != 0 ? std::countr_zero(first) / 8 : 8 + std::countr_zero(last) / 8;
    constexpr std::uint64_t zeroCharacters = 0x3030303030303030U;
    const Wide all = Wide(last | zeroCharacters) << 64 | (first | zeroCharacters);
    text.negative = (bits >> 63) != 0;
    text.integerDigits = std::max(maxWrittenDigits - leadingZeros - decimals, 1);
    text.integerPiece = all >> (8 * (maxWrittenDigits - decimals - text.integerDigits));
    text.fractionPiece = decimals > 0 ? all >> (8 * (maxWrittenDigits - decimals)) : 0;
    text.fractionDigits = decimals;
    if (trim && decimals > 0) {
        // The fraction's trailing zeros go, down to one decimal.
        const int trailingZeros =
            last != 0 ? std::countl_zero(last) / 8 : 8 + std::countl_zero(first) / 8;
        text.fractionDigits = std::max(decimals - trailingZeros, 1);
    }
    return true;
}

// A piece of 16 bytes at `out`, as bytes or widened to UTF-16.
void StorePiece(char* out, Wide piece) {
    std::memcpy(out, &piece, sizeof piece);
}
void StorePiece(char16_t* out, Wide piece) {
    // Moved from the words to a vector register directly: through memory,
    // its load would wait for the words' stores.
    using Words = std::uint64_t __attribute__((vector_size(16)));
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    using Units = std::uint16_t __attribute__((vector_size(32)));
    const Words words = {std::uint64_t(piece), std::uint64_t(piece >> 64)};
    const Units units = __builtin_convertvector(std::bit_cast<Bytes>(words), Units);
    std::memcpy(out, &units, sizeof units);
}

// Stores `text` with `separator` at `out`, which has room for usualTextRoom
// units; its length.
template <typename Unit>
[[gnu::always_inline]] inline int StoreUsualText(const UsualText& text, Unit* out, Unit separator) {
    Unit* p = out;
    *p = Unit('-');
    p += text.negative ? 1 : 0;
    StorePiece(p, text.integerPiece);
    p += text.integerDigits;
    if (text.fractionDigits == 0)
        return int(p - out);
    *p++ = separator;
    StorePiece(p, text.fractionPiece);
    return int(p - out) + text.fractionDigits;
}

// WriteFixedByScaling's text in UTF-16, the usual values the quicker way.
int WriteFixed(char16_t* out, double value, int decimals, char16_t separator, bool trim) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    UsualText text;
    if (MakeUsualText(bits, decimals, trim, text))
        return StoreUsualText(text, out, separator);
    return WriteFixedByScaling(out, bits, decimals, separator, trim);
}

} // namespace

namespace {

thread_local int nonFiniteNumberTexts = 0;

// CountNonFiniteNumber inline for FixedText: the exported function is called
// as one that could be replaced.
void CountIfNotFinite(double value) {
    if (!std::isfinite(value)) [[unlikely]]
        ++nonFiniteNumberTexts;
}

} // namespace

int NonFiniteNumberTexts() {
    return nonFiniteNumberTexts;
}

void AddNonFiniteNumberTexts(int count) {
    nonFiniteNumberTexts += count;
}

void CountNonFiniteNumber(double value) {
    CountIfNotFinite(value);
}

namespace {

// The texts made last without a width, by value and decimals: a drawing
// writes the same heights, angles and levels again and again.
struct RecentText {
    std::uint64_t bits = 0;
    int decimals = -1;
    char16_t separator = 0;
    int size = 0;
    char16_t text[50] = {};
};
constexpr std::size_t recentTextCount = 64;
// Reached without a call, as FixedBytes' table is.
[[gnu::tls_model("initial-exec")]] constinit thread_local std::array<RecentText, recentTextCount>
    recentTexts;

// Keeps the text just written for `bits` and `decimals` in its table entry.
void Keep(RecentText& recent, std::uint64_t bits, int decimals, char16_t separator,
          const char16_t* text, int length) {
    recent.bits = bits;
    recent.decimals = decimals;
    recent.separator = separator;
    recent.size = length;
    std::memcpy(recent.text, text, sizeof recent.text);
}

// The general way trims by looking for the separator: a digit or "-" could
// be found first, so such a separator goes that way.
bool IsPlainSeparator(char16_t separator) {
    return (separator < u'0' || separator > u'9') && separator != u'-';
}

} // namespace

FixedText::FixedText(double value, int width, int decimals) {
    CountIfNotFinite(value);
    const char16_t separator = NumberFormat::decimalSeparator().unicode();
    decimals = std::max(decimals, 0);
    if (!IsPlainSeparator(separator) || width >= room || decimals > maxDecimals) {
        general_ = FloatToTextFixedByDigits(value, width, decimals);
        return;
    }
    const auto bits = std::bit_cast<std::uint64_t>(value);
    if (width == 0) {
        RecentText& recent = fixed_bytes::EntryOf(recentTexts, bits, decimals);
        if (recent.bits == bits && recent.decimals == decimals && recent.separator == separator) {
            // A copy of fixed size is a few moves, no call.
            std::memcpy(buffer_, recent.text, sizeof recent.text);
            size_ = recent.size;
            return;
        }
        // Without a width, the trailing zeros go, down to one decimal.
        const int length = WriteFixed(buffer_, value, decimals, separator, true);
        if (length < 0) {
            general_ = FloatToTextFixedByDigits(value, width, decimals);
            return;
        }
        size_ = length;
        Keep(recent, bits, decimals, separator, buffer_, length);
        return;
    }
    const int length = WriteFixed(buffer_, value, decimals, separator, false);
    if (length < 0) {
        general_ = FloatToTextFixedByDigits(value, width, decimals);
        return;
    }
    size_ = length;
    if (width > length) {
        std::memmove(buffer_ + (width - length), buffer_, std::size_t(length) * sizeof(char16_t));
        std::fill(buffer_, buffer_ + (width - length), u' ');
        size_ = width;
    }
}

// The longest text FixedBytes keeps: "-0." and maxDecimals decimals (a value
// from 1E-15 up has at most 16 digits, its trailing zeros trimmed).
static_assert(sizeof(fixed_bytes::Recent::text) >= 3 + maxDecimals);
static_assert(sizeof(fixed_bytes::Recent::text) >= usualTextRoom);

[[gnu::tls_model("initial-exec")]] constinit thread_local std::array<fixed_bytes::Recent,
                                                                     fixed_bytes::recentCount>
    fixed_bytes::recent;

namespace {

// WriteAndKeep for the values that the usual way does not write.
[[gnu::noinline]] int WriteAndKeepByScaling(char* out, fixed_bytes::Recent& entry,
                                            std::uint64_t bits, int decimals, char separator) {
    const int length = WriteFixedByScaling(out, bits, decimals, separator, true);
    if (length < 0)
        return -1;
    std::memcpy(entry.text, out, sizeof entry.text);
    entry.bits = bits;
    entry.key = fixed_bytes::Key(decimals, std::uint64_t(std::uint8_t(separator)) << 32 |
                                               NumberFormat::Stored::keyMark);
    entry.size = std::int8_t(length);
    return length;
}

} // namespace

// Out of the way of the texts found in the table; the usual values without
// a call, which saves no registers for them.
[[gnu::noinline]] int fixed_bytes::WriteAndKeep(char* out, Recent& entry, std::uint64_t bits,
                                                int decimals, char16_t separator) {
    // Bytes take a printable ASCII separator only.
    if (separator < u' ' || separator >= 128 || !IsPlainSeparator(separator))
        return -1;
    decimals = std::max(decimals, 0);
    if (decimals > maxDecimals)
        return -1;
    UsualText text;
    if (!MakeUsualText(bits, decimals, true, text))
        return WriteAndKeepByScaling(out, entry, bits, decimals, char(separator));
    // The kept copy is stored from the registers too: one read back from
    // `out` would wait for the stores of its pieces.
    const int length = StoreUsualText(text, out, char(separator));
    StoreUsualText(text, entry.text, char(separator));
    entry.bits = bits;
    entry.key = Key(decimals, std::uint64_t(separator) << 32 | NumberFormat::Stored::keyMark);
    entry.size = std::int8_t(length);
    return length;
}
