#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Command lines as the plug-in builds them and the main program reads them
// (the Windows command-line string and its split into argv).

// The program text unchanged (a program path with blanks comes quoted from
// the caller), then every argument between double quotes, items separated by
// one blank.
std::u16string buildCommandLine(std::u16string_view program,
                                const std::vector<std::u16string>& arguments);

// Splits at blanks and tabs outside double quotes. A text between double
// quotes belongs to one argument and the quotes are removed; nothing else is
// special, so a quoted folder ending in a backslash keeps its backslash and
// "" gives an empty argument.
std::vector<std::u16string> splitCommandLine(std::u16string_view commandLine);

} // namespace platform
