#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvan::plugin {

// Positions are 1-based UTF-16 units; 0 means "not found".

// At most `count` units from `start` on; empty for a start outside the text or a
// count below 1.
std::u16string WideMid(std::u16string_view text, std::int32_t start, std::int32_t count);
// The text without the units from `start` to start + count - 1: a copy for a count
// below 1 or a start beyond the end, empty for a start below 1.
std::u16string WideDelete(std::u16string_view text, std::int32_t start, std::int32_t count);
std::u16string WideDeleteFirst(std::u16string_view text, std::u16string_view pattern);
// At most `count` units from the start, never ending inside a surrogate pair.
std::u16string WideLeft(std::u16string_view text, std::size_t count);
// Without the blanks at both ends; other white space stays.
std::u16string WideTrim(std::u16string_view text);
std::int32_t WideLeadingBlanks(std::u16string_view text);
std::u16string WideReplaceChar(std::u16string_view text, char16_t from, char16_t to);
// The first or every occurrence of the pattern replaced; the replacement is never
// searched again. An empty pattern replaces nothing.
std::u16string WideReplace(std::u16string_view text, std::u16string_view pattern,
                           std::u16string_view replacement, bool all);
std::u16string& WideStringCopy(std::u16string& destination, std::u16string_view text);
std::int32_t WidePos(std::u16string_view text, std::u16string_view pattern);
std::int32_t WidePosChar(std::u16string_view text, char16_t character);

} // namespace sorvan::plugin
