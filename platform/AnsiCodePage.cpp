/*
 * Converts between the bytes of single-byte code pages and UTF-16, with two built-in pages and one
 * process-wide current page. Each page keeps its upper half twice: by byte, so decoding is an
 * index, and sorted by unit, so encoding is a binary search. The built-in pages are function-local
 * statics built on first use, so pointers to them can serve as the current setting, which is an
 * atomic pointer.
 */
#include "AnsiCodePage.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

constexpr AnsiCodePage::UpperHalf windows1252UpperHalf() {
    AnsiCodePage::UpperHalf table{};
    // Only bytes 0x80 to 0x9F need a list; from 0xA0 up the loop below gives each byte the unit of
    // the same number.
    constexpr char16_t row80[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        table[i] = row80[i];
    for (int i = 32; i < 128; ++i)
        table[i] = static_cast<char16_t>(0x80 + i);
    return table;
}

// The five bytes Windows-1250 leaves undefined map to their C1 controls.
constexpr AnsiCodePage::UpperHalf windows1250UpperHalf() {
    // The position is the byte less 0x80, so a dropped entry would shift all later ones and leave
    // a zero at the end.
    return {0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, //
            0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, //
            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
            0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, //
            0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, //
            0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, //
            0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, //
            0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, //
            0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, //
            0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, //
            0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, //
            0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, //
            0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, //
            0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, //
            0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, //
            0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::atomic<const AnsiCodePage*>& currentCodePage() {
    // Built on the first call, so the setting is ready even when other static initialisers use it.
    static std::atomic<const AnsiCodePage*> current{&windows1252()};
    return current;
}

} // namespace

AnsiCodePage::AnsiCodePage(int number, const UpperHalf& upperHalf)
    : number_(number), upperHalf_(upperHalf) {
    for (int i = 0; i < 128; ++i)
        byUnit_[i] = {upperHalf_[i], static_cast<std::uint8_t>(0x80 + i)};
    // Pairs compare by unit first, the order that the binary search in fromUnicode relies on.
    std::sort(byUnit_.begin(), byUnit_.end());
}

char16_t AnsiCodePage::toUnicode(std::uint8_t byte) const {
    // Byte 0xE9 reads entry 0x69 (105), which in Windows-1252 holds 0x80 + 105 = U+00E9.
    return byte < 0x80 ? static_cast<char16_t>(byte) : upperHalf_[byte - 0x80];
}

std::optional<std::uint8_t> AnsiCodePage::fromUnicode(char16_t unit) const {
    if (unit < 0x80)
        return static_cast<std::uint8_t>(unit);
    // The search key has byte 0, below every stored byte, so the search lands on the first pair
    // with this unit if there is one.
    const auto found =
        std::lower_bound(byUnit_.begin(), byUnit_.end(), std::pair{unit, std::uint8_t{0}});
    // For an absent unit the search stops at the next larger one or at the end, so both tests are
    // needed.
    if (found != byUnit_.end() && found->first == unit)
        return found->second;
    return std::nullopt;
}

std::u16string AnsiCodePage::decode(std::string_view bytes) const {
    std::u16string text;
    text.reserve(bytes.size());
    for (char byte : bytes)
        text.push_back(toUnicode(static_cast<std::uint8_t>(byte)));
    return text;
}

std::string AnsiCodePage::encode(std::u16string_view text) const {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A full pair gives one "?" and skips its second half: "A", D83D, DE00, "B" becomes "A?B".
        // A lone surrogate goes on to fromUnicode, and neither built-in table holds one, so it
        // becomes "?" as well.
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            bytes.push_back('?');
            ++i;
            continue;
        }
        const auto byte = fromUnicode(unit);
        bytes.push_back(byte ? static_cast<char>(*byte) : '?');
    }
    return bytes;
}

const AnsiCodePage& windows1252() {
    static const AnsiCodePage codePage(1252, windows1252UpperHalf());
    return codePage;
}

const AnsiCodePage& windows1250() {
    static const AnsiCodePage codePage(1250, windows1250UpperHalf());
    return codePage;
}

const AnsiCodePage* singleByteCodePage(int number) {
    // Gives the address of the shared static page, which the caller must not free; a number such
    // as 1251 gives null.
    for (const AnsiCodePage* codePage : {&windows1252(), &windows1250()})
        if (codePage->number() == number)
            return codePage;
    return nullptr;
}

const AnsiCodePage& ansiCodePage() {
    return *currentCodePage().load();
}

void setAnsiCodePage(const AnsiCodePage& codePage) {
    // Stores the address, not a copy. References that ansiCodePage gave out earlier still mean the
    // former page.
    currentCodePage().store(&codePage);
}

} // namespace platform
