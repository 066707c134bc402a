/*
 * Converts between UTF-8 and code points and checks UTF-8 texts. readSequence judges one sequence,
 * and decodeUtf8 and isValidUtf8 step through a text by the length it gives. On a length of 0 the
 * first puts in U+FFFD and goes on, while the second stops. appendUtf8 works the other way, one
 * code point at a time.
 */
#include "HostUtf8.h"

namespace cadhost {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Length and value of the sequence at text[i]; 0 when it is not valid UTF-8.
std::size_t readSequence(std::string_view text, std::size_t i, char32_t& codePoint) {
    // A plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
    // pass for ASCII.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // Comes before the loop, which would otherwise read past the end of a text cut off within a
    // sequence.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // E2 82 AC gives 2, then 0x82, then 0x20AC.
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 would decode to 0, below 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

} // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t codePoint = 0;
        const std::size_t length = readSequence(text, i, codePoint);
        if (length == 0) {
            result += Replacement;
            // One byte only, so a valid character right after a broken one is kept; a text ending
            // in E2 82 gives U+FFFD twice.
            ++i;
        } else {
            result += codePoint;
            i += length;
        }
    }
    return result;
}

void appendUtf8(std::string& out, char32_t c) {
    // Surrogates and values past 0x10FFFF have no UTF-8 form; they go out as EF BF BD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = Replacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t codePoint = 0;
        const std::size_t length = readSequence(text, i, codePoint);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

} // namespace cadhost
