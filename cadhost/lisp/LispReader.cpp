/*
 * A recursive-descent reader that turns LISP text into values, one top-level form for each call of
 * next. next skips blanks and comments and hands over to readForm, which looks at one character to
 * choose between a list, a quoted form, a string and an atom; lists call readForm again for their
 * elements. The methods share the position and the line count, which move forward only. Errors
 * leave as LispError from wherever they are found, with the position left at that point.
 */
#include "LispReader.h"

#include "LispError.h"

#include <charconv>
#include <cstdint>

namespace cadhost::lisp {

namespace {

// These characters end an atom without a blank: a'b is read as A followed by a quoted B. The dot
// is absent, because it may belong to a number or a symbol.
bool isDelimiter(char c) {
    return c == '(' || c == ')' || c == '\'' || c == '"' || c == ';' || c == ' ' || c == '\t' ||
           c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits with an optional sign, a decimal point and an exponent, as the
// reader accepts them; returns whether the token has that shape and whether
// it is a plain integer.
bool numberShape(std::string_view t, bool& isInteger) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    std::size_t intDigits = 0;
    while (i < t.size() && isDigit(t[i])) {
        ++i;
        ++intDigits;
    }
    std::size_t fracDigits = 0;
    bool point = false;
    if (i < t.size() && t[i] == '.') {
        point = true;
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++fracDigits;
        }
    }
    // At least one digit is needed on either side of the point, so 1. and .5 are numbers while +,
    // - and a lone dot are not.
    if (intDigits + fracDigits == 0) {
        return false;
    }
    bool exponent = false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        exponent = true;
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) {
            return false;
        }
    }
    isInteger = !point && !exponent;
    // Leftover characters make the token a symbol: 1+ has a digit but does not end there.
    return i == t.size();
}

} // namespace

// Nil can safely mean "not a number" here, since a number is never nil.
Value parseNumberToken(std::string_view token) {
    bool isInteger = false;
    if (!numberShape(token, isInteger)) {
        return {};
    }
    std::string_view digits = token;
    // std::from_chars accepts a minus sign but no plus sign. numberShape has already made sure
    // that at most one sign is there.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    if (isInteger) {
        std::int64_t v = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // A failed range test falls through to the real branch: 2147483647 stays an integer,
        // 2147483648 becomes a real.
        if (ec == std::errc() && ptr == digits.data() + digits.size() && v >= INT32_MIN &&
            v <= INT32_MAX) {
            return Value::integer(std::int32_t(v));
        }
    }
    double d = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    if (ptr != digits.data() + digits.size()) {
        return {};
    }
    if (ec == std::errc::result_out_of_range) {
        // Overflow reads as the largest real of that sign, underflow as zero.
        const bool tiny = digits.find_first_of("eE") != std::string_view::npos &&
                          digits[digits.find_first_of("eE") + 1] == '-';
        const bool negative = digits.front() == '-';
        // 1e400 gives 1.7976931348623157e308, -1e400 the same with a minus sign, and 1e-400 gives
        // 0.0.
        d = tiny ? 0.0 : (negative ? -1.0 : 1.0) * 1.7976931348623157e308;
    }
    return Value::real(d);
}

// Keeps a reference to the symbol table and a view of the text, so both must outlive the reader.
Reader::Reader(SymbolTable& symbols, std::string_view text, int maxDepth,
               std::size_t maxStringLength)
    : symbols_(symbols), text_(text), maxDepth_(maxDepth), maxStringLength_(maxStringLength) {}

// Consumes one character and keeps line_ in step. Code that moves pos_ directly must not pass over
// a newline, or line numbers drift. Callers check atEnd first.
char Reader::take() {
    char c = text_[pos_++];
    if (c == '\n') {
        ++line_;
    }
    return c;
}

void Reader::skipBlanksAndComments() {
    while (!atEnd()) {
        char c = peek();
        if (c == ';') {
            // A block comment runs from ;| to |; and may span lines, hence take inside the loop.
            // The opening pair is skipped first, so ;|; does not close itself. Without a closing
            // pair the comment extends to the end of the text and raises no error.
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '|') {
                pos_ += 2;
                while (!atEnd() &&
                       !(peek() == '|' && pos_ + 1 < text_.size() && text_[pos_ + 1] == ';')) {
                    take();
                }
                pos_ = atEnd() ? pos_ : pos_ + 2;
            } else {
                while (!atEnd() && peek() != '\n') {
                    take();
                }
            }
        } else if (isDelimiter(c) && c != '(' && c != ')' && c != '\'' && c != '"') {
            take();
        } else {
            return;
        }
    }
}

std::optional<Value> Reader::next() {
    skipBlanksAndComments();
    if (atEnd()) {
        return std::nullopt;
    }
    // Noted after the blanks are skipped, so it is the line of the form itself and not of a
    // comment before it.
    formLine_ = line_;
    if (peek() == ')') {
        // The stray parenthesis is consumed before the error, so another call of next continues
        // after it.
        take();
        throw LispError("extra right paren on input");
    }
    return readForm(0);
}

Value Reader::readForm(int depth) {
    // Lists and quotes each add a level, so a long run of quote marks is bounded as well.
    if (depth > maxDepth_) {
        throw LispError("malformed list on input: nesting too deep");
    }
    skipBlanksAndComments();
    if (atEnd()) {
        throw LispError("malformed list on input");
    }
    char c = peek();
    if (c == '(') {
        take();
        return readList(depth + 1);
    }
    // Reached when a form is required but the list closes, as in (a . ) or (a ').
    if (c == ')') {
        throw LispError("malformed list on input");
    }
    if (c == '\'') {
        take();
        Value quoted = readForm(depth + 1);
        return list({Value::symbol(symbols_.intern("QUOTE")), std::move(quoted)});
    }
    if (c == '"') {
        take();
        return readString();
    }
    return readAtom();
}

Value Reader::readList(int depth) {
    std::vector<Value> items;
    Value tail;
    for (;;) {
        skipBlanksAndComments();
        if (atEnd()) {
            throw LispError("malformed list on input");
        }
        if (peek() == ')') {
            take();
            break;
        }
        // A lone dot separates the last element of a dotted pair.
        if (peek() == '.' && pos_ + 1 < text_.size() && isDelimiter(text_[pos_ + 1])) {
            take();
            if (items.empty()) {
                throw LispError("malformed list on input");
            }
            // Exactly one form may follow the dot. If it is a list, it continues this one: (a . (b
            // c)) equals (a b c), and (a . nil) equals (a).
            tail = readForm(depth);
            skipBlanksAndComments();
            if (atEnd() || peek() != ')') {
                throw LispError("malformed list on input");
            }
            take();
            break;
        }
        items.push_back(readForm(depth));
    }
    // Built from the back, so each cell is made once with its final cdr. With no items and no tail
    // the result is nil, which is how () reads.
    Value result = std::move(tail);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        result = cons(std::move(*it), std::move(result));
    }
    return result;
}

Value Reader::readString() {
    std::string text;
    for (;;) {
        if (atEnd()) {
            throw LispError("malformed string on input");
        }
        char c = take();
        if (c == '"') {
            break;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (atEnd()) {
            throw LispError("malformed string on input");
        }
        char e = take();
        switch (e) {
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'e':
            text += '\x1b';
            break;
        default:
            if (e >= '0' && e <= '7') {
                // Takes up to three octal digits: \101 gives 1, then 8, then 65, the letter A.
                // Values above 255 keep their low eight bits.
                int code = e - '0';
                for (int n = 1; n < 3 && !atEnd() && peek() >= '0' && peek() <= '7'; ++n) {
                    code = code * 8 + (take() - '0');
                }
                text += char(code & 0xFF);
            } else {
                // \\, \" and any unknown escape stand for the character itself.
                text += e;
            }
        }
    }
    // Checked once the closing quote is found, and counted in bytes after the escapes are decoded.
    if (text.size() > maxStringLength_) {
        throw LispError("string too long");
    }
    return makeString(std::move(text));
}

// readForm has ruled out every delimiter at this point, so the token has at least one character
// and the reader advances.
Value Reader::readAtom() {
    const std::size_t start = pos_;
    while (!atEnd() && !isDelimiter(peek())) {
        take();
    }
    std::string_view token = text_.substr(start, pos_ - start);
    Value number = parseNumberToken(token);
    if (!number.isNil()) {
        return number;
    }
    // Symbols are interned in upper case, so foo and FOO are the same symbol; NIL in any case is
    // the nil value and never a symbol.
    std::string upper = upperAscii(token);
    if (upper == "NIL") {
        return {};
    }
    return Value::symbol(symbols_.intern(upper));
}

} // namespace cadhost::lisp
