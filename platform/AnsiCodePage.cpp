#include "AnsiCodePage.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

constexpr AnsiCodePage::UpperHalf windows1252UpperHalf() {
    AnsiCodePage::UpperHalf table{};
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

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::atomic<const AnsiCodePage*>& currentCodePage() {
    static std::atomic<const AnsiCodePage*> current{&windows1252()};
    return current;
}

} // namespace

AnsiCodePage::AnsiCodePage(int number, const UpperHalf& upperHalf)
    : number_(number), upperHalf_(upperHalf) {
    for (int i = 0; i < 128; ++i)
        byUnit_[i] = {upperHalf_[i], static_cast<std::uint8_t>(0x80 + i)};
    std::sort(byUnit_.begin(), byUnit_.end());
}

char16_t AnsiCodePage::toUnicode(std::uint8_t byte) const {
    return byte < 0x80 ? static_cast<char16_t>(byte) : upperHalf_[byte - 0x80];
}

std::optional<std::uint8_t> AnsiCodePage::fromUnicode(char16_t unit) const {
    if (unit < 0x80)
        return static_cast<std::uint8_t>(unit);
    const auto found =
        std::lower_bound(byUnit_.begin(), byUnit_.end(), std::pair{unit, std::uint8_t{0}});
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

const AnsiCodePage& ansiCodePage() {
    return *currentCodePage().load();
}

void setAnsiCodePage(const AnsiCodePage& codePage) {
    currentCodePage().store(&codePage);
}

} // namespace platform
