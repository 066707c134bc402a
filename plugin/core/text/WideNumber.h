#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvan::plugin {

std::u16string IntToWideString(std::int32_t value);
// True for a non-empty text of only "+", "-", ".", digits, "E" and "e".
bool IsNumberText(std::u16string_view text);
// The longest prefix of a number text that reads as a real ("." as decimal point,
// whatever the locale); the default for any other text, for a number text without
// such a prefix, and for a value beyond the range of a double.
double WideToRealOr(std::u16string_view text, double fallback);

} // namespace sorvan::plugin
