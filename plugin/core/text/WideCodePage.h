#pragma once

#include <string>
#include <string_view>

namespace sorvan::plugin {

bool HasCharAbove255(std::u16string_view text);
// The text passed through the process's ANSI code page and back: every character
// the code page cannot hold becomes "?" (a surrogate pair one "?"). Any length.
void ToAnsiRepresentable(std::u16string& text);

} // namespace sorvan::plugin
