#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvan::plugin {

// The only blank the text functions know is U+0020.
inline constexpr char16_t kBlank = u' ';

// `count` blanks, then the text (no blanks for a count below 1).
std::u16string WideIndent(std::u16string_view text, std::int32_t count);
// A text shorter than the width brought to the width with blanks before it, after
// it, or around it (the text starting at the 0-based position (width - length) / 2);
// a longer one copied.
std::u16string WidePadLeft(std::u16string_view text, std::int32_t width);
std::u16string WidePadRight(std::u16string_view text, std::int32_t width);
std::u16string WideCenter(std::u16string_view text, std::int32_t width);

} // namespace sorvan::plugin
