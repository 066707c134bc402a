// Text typed at the host's command line, as a copy-data message with code 1
// brings it. ESC (U+001B) cancels the command under way; "(...)" is a LISP
// expression, evaluated, whose value answers the prompt of a command that
// waits; any other text splits at blanks and carriage returns into words:
// a word outside a command starts it, the next ones answer its prompts, and
// an empty word (two separators in a row) is Enter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cadhost::lisp {

class CadSession;

struct TypedItem {
    enum class Kind { Cancel, Expression, Word };
    Kind kind = Kind::Word;
    std::string text;
    friend bool operator==(const TypedItem&, const TypedItem&) = default;
};

// The items of the text in order. An expression ends at the parenthesis that
// closes its first one (parentheses inside strings do not count), or with the
// text; the separator after it is part of it.
std::vector<TypedItem> splitTypedInput(std::string_view text);

// Runs the items in the session; a LISP error ends the expression that
// raised it, not the rest of the input.
void runTypedInput(CadSession& session, std::string_view text);

} // namespace cadhost::lisp
