// printf-style formatting of the plug-in's wide texts.
#pragma once

#include <string>

namespace sorvan::plugin {

// Formats with the C library's wide printf rules into buffer, which grows to
// fit (its old text is replaced), "." the decimal point whatever the locale.
// The number of UTF-16 units written; -1 on a formatting error. Text
// arguments (%ls) are wchar_t strings.
int FormatWideString(std::u16string& buffer, const char16_t* format, ...);

} // namespace sorvan::plugin
