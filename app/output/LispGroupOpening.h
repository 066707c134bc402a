#pragma once

#include <QtGlobal>

#include <algorithm>
#include <charconv>

// The opening of a group of a quoted entity list, "(" code " . " or "(" code
// " " for a point, written in place; inline, so that a code known where the
// group is added is written as a constant.
namespace lisp_group {

// Decimal digits of an int, with its sign.
inline constexpr int intRoom = 12;
// The longest opening and the ")" that closes the group.
inline constexpr qsizetype frameRoom = intRoom + 5;

// "0" to "99" as their digits, one digit written as "0" and the digit.
inline constexpr char twoDigits[] = "00010203040506070809101112131415161718192021222324"
                                    "25262728293031323334353637383940414243444546474849"
                                    "50515253545556575859606162636465666768697071727374"
                                    "75767778798081828384858687888990919293949596979899";

// The int's digits at `out`; their end. Group codes are mostly below 100:
// two units are written, the second overwritten by what follows when the
// code has one digit.
template <typename Unit> [[gnu::always_inline]] inline Unit* PutInt(Unit* out, int value) {
    if (value >= 0 && value < 100) {
        const char* digits = twoDigits + 2 * value;
        const int oneDigit = value < 10 ? 1 : 0;
        out[0] = static_cast<Unit>(digits[oneDigit]);
        out[1] = static_cast<Unit>(digits[1]);
        return out + 2 - oneDigit;
    }
    char digits[intRoom];
    const char* end = std::to_chars(digits, digits + intRoom, value).ptr;
    return std::copy(static_cast<const char*>(digits), end, out);
}

// The opening at `out`; its end.
template <typename Unit>
[[gnu::always_inline]] inline Unit* PutOpening(Unit* out, int code, bool point) {
    *out++ = '(';
    out = PutInt(out, code);
    *out++ = ' ';
    if (!point) {
        *out++ = '.';
        *out++ = ' ';
    }
    return out;
}

} // namespace lisp_group
