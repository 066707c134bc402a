// Text of values as princ and prin1 write them. Reals are written locale-free
// with "." and six significant digits, always with a decimal point (2.0, not 2).
#pragma once

#include "LispValue.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace cadhost::lisp {

enum class PrintStyle {
    Princ, // strings as they are
    Prin1, // strings quoted, with escapes, so that the reader reads them back
};

// Stops after about maxChars characters and ends the text with "...";
// nesting deeper than the printer follows is written as "...".
std::string printValue(const Value& value, PrintStyle style,
                       std::size_t maxChars = std::string::npos);

std::string formatReal(double value);

// The text as the host shows and stores it, in UTF-8: each \U+XXXX escape (a
// backslash, "U+" and four hexadecimal digits) becomes the character it
// names, two escapes of a surrogate pair one character; a byte that is not
// part of a UTF-8 sequence is read as a character of the ANSI code page
// (Latin-1).
std::string displayText(std::string_view text);

// A stored UTF-8 text as the LISP programs write it: every character from
// U+0080 up as the \U+XXXX escapes (capital hexadecimal digits) of its UTF-16
// units, so that displayText gives the stored text back.
std::string escapedText(std::string_view text);

} // namespace cadhost::lisp
