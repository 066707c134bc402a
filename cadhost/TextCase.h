#pragma once

#include <string>
#include <string_view>

namespace cadhost {

// Case folding of names as the host compares them (table names, types,
// filters): ASCII letters only, every other byte of the UTF-8 text unchanged.
char upperAscii(char c);
std::string toUpperAscii(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace cadhost
