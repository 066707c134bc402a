/*
 * Converts between numbers and UTF-16 texts without the locale. Reading first checks the
 * characters, then narrows the text to ASCII and parses it.
 */
#include "WideNumber.h"

#include <charconv>
#include <string>

namespace sorvan::plugin {

namespace {

// Letters other than the exponent's are refused, which also keeps out "inf" and "nan", words that
// from_chars would read as values.
bool isNumberChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'E' ||
           c == u'e';
}

} // namespace

std::u16string IntToWideString(std::int32_t value) {
    const auto digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

bool IsNumberText(std::u16string_view text) {
    if (text.empty())
        return false;
    for (const char16_t c : text) {
        if (!isNumberChar(c))
            return false;
    }
    return true;
}

double WideToRealOr(std::u16string_view text, double fallback) {
    if (!IsNumberText(text))
        return fallback;
    // A number text is ASCII. A leading "+" is read as the C library reads it;
    // from_chars takes only "-".
    std::string ascii(text.begin(), text.end());
    std::size_t first = 0;
    // The "+" is skipped only before something other than a sign; otherwise "+-5" would read as -5
    // instead of giving the fallback.
    if (ascii[0] == '+' && ascii.size() > 1 && ascii[1] != '-' && ascii[1] != '+')
        first = 1;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(ascii.data() + first, ascii.data() + ascii.size(), value);
    // Characters left over are no error: "12E" gives 12 and "1.5-3" gives 1.5.
    return error == std::errc() ? value : fallback;
}

} // namespace sorvan::plugin
