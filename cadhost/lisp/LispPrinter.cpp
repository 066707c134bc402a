/*
 * Turns LISP values into text and converts strings between UTF-8 and \U+XXXX escapes. printValue
 * uses one Printer per call: print picks the form by kind and recurses through printList,
 * everything lands in one buffer whose size decides when to stop, and take trims that buffer and
 * hands it over. displayText and escapedText work apart from the Printer, but both step through
 * their input with utf8SequenceLength and so agree on what a valid sequence is. Neither conversion
 * rejects input: what does not decode is replaced, read as Latin-1 or passed on.
 */
#include "LispPrinter.h"

#include "LispSymbols.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace cadhost::lisp {

namespace {

// Bounds the recursion on the C++ stack. Depth grows with nested elements and dotted tails, not
// with the length of a list.
constexpr int maxPrintDepth = 2000;

std::string hex(std::uint64_t v);

class Printer {
public:
    Printer(PrintStyle style, std::size_t maxChars) : style_(style), maxChars_(maxChars) {}

    // Appends to out_ and returns at once when the limit is passed, so the callers up the
    // recursion unwind without adding more values.
    void print(const Value& v, int depth) {
        if (full()) {
            return;
        }
        if (depth > maxPrintDepth) {
            out_ += "...";
            return;
        }
        switch (v.kind()) {
        case Kind::Nil:
            out_ += "nil";
            break;
        case Kind::Int:
            out_ += std::to_string(v.asInt());
            break;
        case Kind::Real:
            out_ += formatReal(v.asReal());
            break;
        case Kind::Str:
            printString(v.asString());
            break;
        case Kind::Sym:
            out_ += v.asSymbol()->name();
            break;
        case Kind::Cons:
            printList(v, depth);
            break;
        case Kind::Ename:
            out_ += "<Entity name: " + hex(v.asEname()) + ">";
            break;
        default:
            out_ += v.heap() ? v.heap()->describe() : std::string();
            break;
        }
    }

    // Moves the buffer out, so it must be the last call on a printer. With a limit of 3, (nil) has
    // grown past the limit and comes out as "(ni..."; the dots are added on top of the limit.
    std::string take() {
        if (full()) {
            out_.resize(maxChars_);
            out_ += "...";
        }
        return std::move(out_);
    }

private:
    // The comparison is strict: a text of exactly maxChars_ characters is complete and gets no
    // dots. One string is appended whole before the limit is looked at again, so out_ can
    // overshoot until take trims it.
    bool full() const { return maxChars_ != std::string::npos && out_.size() > maxChars_; }

    void printString(const std::string& s) {
        if (style_ == PrintStyle::Princ) {
            out_ += s;
            return;
        }
        // Prin1 writes the escapes that Reader::readString decodes; other bytes, including those
        // of UTF-8 sequences, go through unchanged.
        out_ += '"';
        for (char c : s) {
            switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            case '\x1b':
                out_ += "\\e";
                break;
            default:
                out_ += c;
            }
        }
        out_ += '"';
    }

    // Follows the cdr chain in a loop and recurses just for the elements, so a list of many
    // thousand items needs no deep stack.
    void printList(const Value& v, int depth) {
        out_ += '(';
        const Value* cell = &v;
        bool first = true;
        while (cell->isCons() && !full()) {
            if (!first) {
                out_ += ' ';
            }
            first = false;
            print(cell->car(), depth + 1);
            cell = &cell->cdr();
        }
        // A chain that does not end in nil has a dotted tail: the cells 1, 2 with the final cdr 3
        // print as (1 2 . 3).
        if (!cell->isNil() && !full()) {
            out_ += " . ";
            print(*cell, depth + 1);
        }
        out_ += ')';
    }

    PrintStyle style_;
    std::size_t maxChars_;
    std::string out_;
};

// A 64-bit value takes at most 16 hexadecimal digits, so the buffer suffices. The digits are lower
// case, without prefix or padding.
std::string hex(std::uint64_t v) {
    char buf[24];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, 16);
    return std::string(buf, ec == std::errc() ? ptr : buf);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The code unit of a \U+XXXX escape at position i, or -1.
int escapeAt(std::string_view t, std::size_t i) {
    // The length test comes first and guards the index reads after it. It also lets displayText
    // ask about a position at the very end of the text.
    if (i + 7 > t.size() || t[i] != '\\' || (t[i + 1] != 'U' && t[i + 1] != 'u') ||
        t[i + 2] != '+') {
        return -1;
    }
    int unit = 0;
    for (std::size_t k = i + 3; k < i + 7; ++k) {
        int d = hexDigit(t[k]);
        if (d < 0) {
            return -1;
        }
        unit = unit * 16 + d;
    }
    return unit;
}

// Length of the valid UTF-8 sequence at i (1 for ASCII), 0 when there is none.
std::size_t utf8SequenceLength(std::string_view t, std::size_t i) {
    const auto b = static_cast<unsigned char>(t[i]);
    if (b < 0x80) {
        return 1;
    }
    std::size_t n = 0;
    std::uint32_t cp = 0;
    // The high bits of the lead byte give the length, its low bits the start of the code point.
    // For C3 A9, n is 2 and cp starts at 3; the next byte adds 0x29, giving 0xE9.
    if ((b & 0xE0) == 0xC0) {
        n = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (i + n > t.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(t[i + k]);
        if ((c & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest code point that needs n bytes, indexed by n. It rejects overlong forms such as C0
    // 80, which decodes to 0 but takes two bytes; surrogates and values above 0x10FFFF are refused
    // as well.
    const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return n;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Writes exactly four digits, so unit must fit in 16 bits; escapedText splits larger code points
// first.
void appendEscape(std::string& out, std::uint32_t unit) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += digits[(unit >> shift) & 0xF];
    }
}

// The code point of the valid UTF-8 sequence of length n at i.
std::uint32_t codePointAt(std::string_view t, std::size_t i, std::size_t n) {
    static constexpr unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::uint32_t cp = static_cast<unsigned char>(t[i]) & leadMask[n];
    for (std::size_t k = 1; k < n; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
    }
    return cp;
}

} // namespace

std::string formatReal(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "1.#INF" : "-1.#INF";
    }
    // General format with six digits turns 1234567.0 into 1.23457e+06 and 2.0 into 2.
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    std::string text(buf, ec == std::errc() ? ptr : buf);
    const auto e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    // The point goes at the end of the mantissa, before any exponent: 2 becomes 2.0 and 1e+20
    // becomes 1.0e+20.
    if (mantissa.find('.') == std::string::npos) {
        text.insert(e == std::string::npos ? text.size() : e, ".0");
    }
    return text;
}

std::string printValue(const Value& value, PrintStyle style, std::size_t maxChars) {
    Printer printer(style, maxChars);
    printer.print(value, 0);
    return printer.take();
}

std::string displayText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Escapes must be tried before UTF-8, since the backslash is itself a valid one-byte
        // sequence and would be copied as it stands.
        const int unit = escapeAt(text, i);
        if (unit >= 0) {
            i += 7;
            std::uint32_t cp = std::uint32_t(unit);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const int low = escapeAt(text, i);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    cp = 0x10000 + ((std::uint32_t(unit) - 0xD800) << 10) +
                         (std::uint32_t(low) - 0xDC00);
                    i += 7;
                } else {
                    // A high surrogate without its partner becomes the replacement character. Only
                    // its own escape is consumed; whatever follows is read in the next round.
                    cp = 0xFFFD;
                }
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                cp = 0xFFFD;
            }
            appendUtf8(out, cp);
            continue;
        }
        const std::size_t length = utf8SequenceLength(text, i);
        if (length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // A byte of an ANSI text: Latin-1.
            appendUtf8(out, static_cast<unsigned char>(text[i]));
            ++i;
        }
    }
    return out;
}

std::string escapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text, i);
        // ASCII and bytes outside any valid sequence (length 0) are copied one at a time, which
        // also keeps the loop advancing.
        if (length <= 1) {
            out += text[i++];
            continue;
        }
        const std::uint32_t cp = codePointAt(text, i, length);
        i += length;
        if (cp >= 0x10000) {
            // The reverse of the pairing in displayText: 0x1F600 less 0x10000 is 0xF600, whose
            // upper bits give D83D and lower ten bits DE00.
            appendEscape(out, 0xD800 + ((cp - 0x10000) >> 10));
            appendEscape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            appendEscape(out, cp);
        }
    }
    return out;
}

} // namespace cadhost::lisp
