#pragma once

#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>

namespace lisp_plain_string {

// 1 for the printable ASCII units other than a double quote and a backslash.
inline constexpr std::array<std::uint8_t, 128> plainUnits = [] {
    std::array<std::uint8_t, 128> plain{};
    for (int unit = 32; unit < 128; ++unit) {
        plain[std::size_t(unit)] = unit != '"' && unit != '\\' ? 1 : 0;
    }
    return plain;
}();

} // namespace lisp_plain_string

// Copies `text` to `to` as bytes when it goes into a LISP string literal as it
// is, every unit printable ASCII (32 to 127) other than a double quote and a
// backslash; false otherwise, the bytes at `to` then of no use. `to` has room
// for text.size() bytes. One pass without an early exit, a unit classed by
// its low seven bits and the high bits of all.
inline bool CopyPlainLispString(char* to, QStringView text) {
    const char16_t* from = text.utf16();
    char16_t high = 0;
    std::uint8_t plain = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = from[i];
        to[i] = static_cast<char>(unit);
        high |= unit;
        plain &= lisp_plain_string::plainUnits[unit & 0x7F];
    }
    return plain != 0 && high < 128;
}
