/*
 * Tests units against 0xFF, so both halves of a surrogate pair count as above it, and replaces
 * texts in place by their ANSI round trip.
 */
#include "WideCodePage.h"

#include "AnsiCodePage.h"

#include <algorithm>

namespace sorvan::plugin {

bool HasCharAbove255(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 0xFF; });
}

void ToAnsiRepresentable(std::u16string& text) {
    const auto& codePage = platform::ansiCodePage();
    text = codePage.decode(codePage.encode(text));
}

} // namespace sorvan::plugin
