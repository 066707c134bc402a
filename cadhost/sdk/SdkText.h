// Texts between the host's LISP (UTF-8 with \U+XXXX escapes) and the SDK's
// UTF-16 texts.
#pragma once

#include <string>
#include <string_view>

namespace cadhost::sdk {

// A LISP text as the plug-in sees it: every escape decoded.
std::u16string toSdkText(std::string_view lispText);
// UTF-16 as a LISP text: characters as UTF-8, a lone surrogate unit as its
// \U+XXXX escape.
std::string toLispText(std::u16string_view text);

} // namespace cadhost::sdk
