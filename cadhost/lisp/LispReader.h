// Reads LISP text into values: integers and reals as distinct types, strings
// with their escapes, quote, dotted pairs, comments, symbols in any case.
// Several forms may share a line and one form may span several lines.
#pragma once

#include "LispSymbols.h"
#include "LispValue.h"

#include <limits>
#include <optional>
#include <string_view>

namespace cadhost::lisp {

class Reader {
public:
    // Deeper nesting than maxDepth is an error rather than a risk to the stack;
    // a string literal longer than maxStringLength is one too.
    Reader(SymbolTable& symbols, std::string_view text, int maxDepth = 1000,
           std::size_t maxStringLength = std::numeric_limits<std::size_t>::max());

    // The next form, or nothing at the end of the text. Raises LispError on
    // malformed input; line() then tells where reading stopped.
    std::optional<Value> next();

    int line() const { return line_; }
    // Line where the form that next() gave last begins.
    int formLine() const { return formLine_; }

private:
    Value readForm(int depth);
    Value readList(int depth);
    Value readString();
    Value readAtom();
    void skipBlanksAndComments();
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    char take();

    SymbolTable& symbols_;
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int formLine_ = 1;
    int maxDepth_;
    std::size_t maxStringLength_;
};

// The number a token stands for, or nil when the token is not a number.
// Integers beyond 32 bits read as reals.
Value parseNumberToken(std::string_view token);

} // namespace cadhost::lisp
