#pragma once

#include <string>
#include <string_view>

namespace cadhost {

// Code points of a UTF-8 text; each byte of an invalid sequence becomes
// U+FFFD.
std::u32string decodeUtf8(std::string_view text);

void appendUtf8(std::string& out, char32_t codePoint);

bool isValidUtf8(std::string_view text);

} // namespace cadhost
