/*
 * Carries text between UTF-8 with escapes and UTF-16. Towards the plug-in, escapes are resolved
 * first and characters above FFFF are then split into surrogate pairs. The other way joins pairs
 * again and writes an unpaired surrogate, which UTF-8 cannot hold, as an escape.
 */
#include "SdkText.h"

#include "LispPrinter.h"
#include "HostUtf8.h"

#include <cstdio>

namespace cadhost::sdk {

std::u16string toSdkText(std::string_view lispText) {
    std::u16string out;
    for (const char32_t c : cadhost::decodeUtf8(cadhost::lisp::displayText(lispText))) {
        if (c > 0xFFFF) {
            // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give D83D and its lower ten,
            // 0x200, give DE00.
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::string toLispText(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (high || low) {
            // Exactly fits: seven characters such as \U+D83D and the closing zero.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\U+%04X", unsigned(unit));
            out += escape;
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace cadhost::sdk
