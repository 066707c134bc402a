#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform {

// The plain decimal at first, which most numbers in text files are: an
// optional minus, digits and a point with digits after it (either may be
// missing, not both), no exponent, at most 19 digits with a value below
// 2^53. Those digits and the power of ten of the ones after the point are
// both exact doubles, so the one rounding of their quotient gives the
// nearest double, as std::from_chars does. Returns the end of the decimal,
// or null for any other text (which from_chars reads) with value untouched.
// The text is bytes or UTF-16 units, whose decimals are the same ASCII.
template <typename Char>
requires std::is_same_v<Char, char> || std::is_same_v<Char, char16_t>
inline const Char* readPlainDecimal(const Char* first, const Char* last, double& value) {
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                             1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                             1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    const bool negative = first != last && *first == '-';
    const Char* p = first + (negative ? 1 : 0);
    std::uint64_t digits = 0;
    // A run of more than 19 digits wraps, and is refused below.
    const auto appendDigits = [&] {
        const Char* start = p;
        for (; p != last; ++p) {
            const unsigned digit = unsigned(std::make_unsigned_t<Char>(*p)) - unsigned('0');
            if (digit > 9)
                break;
            digits = digits * 10 + digit;
        }
        return p - start;
    };
    std::ptrdiff_t count = appendDigits();
    std::ptrdiff_t fraction = 0;
    if (p != last && *p == '.') {
        ++p;
        fraction = appendDigits();
        count += fraction;
    }
    if (count == 0 || count > 19 || digits > (std::uint64_t(1) << 53) ||
        (p != last && (*p == 'e' || *p == 'E')))
        return nullptr;
    const double magnitude = double(digits) / powersOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    return p;
}

} // namespace platform
