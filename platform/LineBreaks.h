#pragma once

namespace platform {

// The characters that end a line of text: LF, VT, FF, CR, NEL, LS and PS. A
// text written into one line of a file (a point's name or code) holds none of
// them, or its reader would take it for two lines or two fields.
constexpr bool isLineBreak(char16_t ch) {
    return (ch >= u'\n' && ch <= u'\r') || ch == u'\u0085' || ch == u'\u2028' || ch == u'\u2029';
}

} // namespace platform
