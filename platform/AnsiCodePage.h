#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// A single-byte code page (the Windows "ANSI" code page): bytes below 0x80 are
// ASCII, the upper half maps through a table of 128 UTF-16 units. The project
// keeps its own tables because the system converters refuse some bytes that
// Windows maps.
class AnsiCodePage {
public:
    using UpperHalf = std::array<char16_t, 128>;

    AnsiCodePage(int number, const UpperHalf& upperHalf);

    int number() const { return number_; }
    char16_t toUnicode(std::uint8_t byte) const;
    // The byte for a UTF-16 unit; none when the code page cannot hold it.
    std::optional<std::uint8_t> fromUnicode(char16_t unit) const;

    std::u16string decode(std::string_view bytes) const;
    // Every character the code page cannot hold (a surrogate pair counts as one
    // character) becomes "?".
    std::string encode(std::u16string_view text) const;

private:
    int number_;
    UpperHalf upperHalf_;
    // The upper half sorted by unit, for encoding.
    std::array<std::pair<char16_t, std::uint8_t>, 128> byUnit_;
};

// Windows-1252 (Western European), mapped byte for byte as Windows does; the
// five bytes the code page leaves undefined map to the C1 controls U+0081,
// U+008D, U+008F, U+0090 and U+009D.
const AnsiCodePage& windows1252();
// Windows-1250 (Central European), mapped the same way; its undefined bytes
// 81, 83, 88, 90 and 98 map to the C1 controls of those numbers.
const AnsiCodePage& windows1250();
// The code page of that number among the two above; none for another number.
const AnsiCodePage* singleByteCodePage(int number);

// The single-byte code page of this process (a setting; Windows-1252 unless
// changed): the "ANSI" encoding, and the reading of a text without a
// byte-order mark that is not UTF-8. The code page must outlive its use as the setting.
const AnsiCodePage& ansiCodePage();
void setAnsiCodePage(const AnsiCodePage& codePage);

} // namespace platform
