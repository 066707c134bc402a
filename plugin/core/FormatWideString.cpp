#include "FormatWideString.h"

#include <clocale>
#include <cstdarg>
#include <cwchar>
#include <locale.h>

namespace sorvan::plugin {

namespace {

// The largest result tried; a format whose output is longer counts as failed
// (the C library tells a short buffer and a bad format apart no other way).
constexpr std::size_t maxFormattedUnits = std::size_t(1) << 20;

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-16 to the C library's wide characters; an unpaired surrogate stays as
// it is.
std::wstring toWide(const char16_t* text) {
    std::wstring wide;
    for (const char16_t* unit = text; *unit; ++unit) {
        if (isHighSurrogate(unit[0]) && isLowSurrogate(unit[1])) {
            wide.push_back(wchar_t(0x10000 + ((unit[0] - 0xD800) << 10) + (unit[1] - 0xDC00)));
            ++unit;
        } else {
            wide.push_back(wchar_t(*unit));
        }
    }
    return wide;
}

std::u16string toUtf16(const std::wstring& wide) {
    std::u16string text;
    for (const wchar_t character : wide) {
        const auto code = std::uint32_t(character);
        if (code > 0xFFFF && code <= 0x10FFFF) {
            text.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
            text.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            text.push_back(char16_t(code > 0x10FFFF ? 0xFFFD : code));
        }
    }
    return text;
}

// The C locale for this thread while it lives.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale() {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return locale;
    }
    locale_t previous_;
};

} // namespace

int FormatWideString(std::u16string& buffer, const char16_t* format, ...) {
    if (!format) {
        return -1;
    }
    const std::wstring wideFormat = toWide(format);
    const CLocaleScope cLocale;
    std::wstring result(64, L'\0');
    while (true) {
        std::va_list arguments;
        va_start(arguments, format);
        const int written =
            std::vswprintf(result.data(), result.size(), wideFormat.c_str(), arguments);
        va_end(arguments);
        if (written >= 0) {
            result.resize(std::size_t(written));
            break;
        }
        if (result.size() >= maxFormattedUnits) {
            return -1;
        }
        result.resize(result.size() * 2);
    }
    buffer = toUtf16(result);
    return int(buffer.size());
}

} // namespace sorvan::plugin
