/*
 * Writes numbers with to_chars, which ignores the locale, into a stack buffer and widens the
 * result.
 */
#include "WideFormat.h"

#include "WideAlign.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace sorvan::plugin {

namespace {

// Wide enough for the largest double in fixed form with 100 decimals.
using NumberBuffer = std::array<char, 512>;

// The characters are ASCII, so each becomes one UTF-16 unit of the same value.
std::u16string widen(const char* begin, const char* end) {
    return std::u16string(begin, end);
}

} // namespace

std::u16string WideFixed(double value, int width, int decimals) {
    NumberBuffer text;
    // The clamp also bounds the length: 309 digits, sign, point and 100 decimals fit the 512
    // characters. 3.14159 with width 8 and 2 decimals becomes four blanks and "3.14".
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, std::clamp(decimals, 0, 100));
    return WidePadLeft(widen(text.data(), result.ptr), width);
}

std::u16string WideGeneral(double value, int precision) {
    NumberBuffer text;
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::general, std::clamp(precision, 1, 100));
    return widen(text.data(), result.ptr);
}

} // namespace sorvan::plugin
