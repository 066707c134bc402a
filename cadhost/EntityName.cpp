/*
 * Converts handles to and from hexadecimal text.
 */
#include "EntityName.h"

#include <charconv>

namespace cadhost {

std::string formatHandle(Handle handle) {
    // A 64-bit handle takes at most 16 digits, and to_chars adds no terminator.
    char buffer[17];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, handle, 16);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::optional<Handle> parseHandle(std::string_view text) {
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    Handle value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops at the first foreign character without an error, so "1G" is refused only by
    // the pointer test.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value == 0)
        return std::nullopt;
    return value;
}

} // namespace cadhost
