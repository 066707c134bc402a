#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 <-> UTF-16. Ill-formed input (bad UTF-8 sequences, lone surrogates)
// becomes U+FFFD, as the Windows converters do.
std::u16string utf8ToUtf16(std::string_view bytes);
std::string utf16ToUtf8(std::u16string_view text);

// True when the bytes are well-formed UTF-8 throughout.
bool isValidUtf8(std::string_view bytes);

} // namespace platform
