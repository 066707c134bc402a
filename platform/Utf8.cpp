/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, each direction decoding first
 * and then encoding. The validity check runs the same decoder as the conversion, so both agree on
 * what is ill-formed. The converters report no error: a bad sequence or lone surrogate becomes the
 * replacement character and the loop goes on.
 */
#include "Utf8.h"

#include <cstdint>

namespace platform {

namespace {

constexpr char32_t replacement = 0xFFFD;

void appendUtf16(std::u16string& text, char32_t codePoint) {
    if (codePoint < 0x10000) {
        text.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // Beyond 16 bits a code point becomes a surrogate pair: U+1F600 leaves 0xF600, whose upper
    // bits give 0xD83D and lower ten bits 0xDE00.
    codePoint -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

void appendUtf8(std::string& bytes, char32_t codePoint) {
    if (codePoint < 0x80) {
        bytes.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        bytes.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        bytes.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        bytes.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// Decodes one sequence starting at bytes[i]; advances i past what it used.
char32_t decodeUtf8(std::string_view bytes, std::size_t& i) {
    // The lead byte is consumed even when it is bad, so a caller's loop always moves on. The
    // caller must pass i below bytes.size().
    const auto lead = static_cast<std::uint8_t>(bytes[i++]);
    if (lead < 0x80)
        return lead;
    int length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    // 0xC0 and 0xC1 could only start overlong forms and 0xF5 upwards would pass U+10FFFF, so they
    // fail as lead bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1, codePoint = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2, codePoint = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return replacement;
    }
    for (int k = 0; k < length; ++k) {
        // The offending byte is not consumed: in 0xE2 0x41 the 0x41 is decoded next as its own
        // letter.
        if (i >= bytes.size() || (static_cast<std::uint8_t>(bytes[i]) & 0xC0) != 0x80)
            return replacement;
        codePoint = (codePoint << 6) | (static_cast<std::uint8_t>(bytes[i++]) & 0x3F);
    }
    // Catches what the lead byte cannot show: 0xE0 0x80 0x80 decodes to 0, below its minimum
    // 0x800, and is refused as overlong.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return replacement;
    return codePoint;
}

} // namespace

std::u16string utf8ToUtf16(std::string_view bytes) {
    std::u16string text;
    // Enough for the whole result, as a sequence never yields more units than it has bytes.
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();)
        appendUtf16(text, decodeUtf8(bytes, i));
    return text;
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t start = i;
        if (static_cast<std::uint8_t>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        // A replacement character is valid only where the text holds one.
        if (decodeUtf8(bytes, i) == replacement && bytes.substr(start, i - start) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        // A high surrogate counts only with a low one right after it: 0xD83D 0xDE00 gives 0x10000
        // + 0xF400 + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            unit = replacement;
        }
        appendUtf8(bytes, unit);
    }
    return bytes;
}

} // namespace platform
