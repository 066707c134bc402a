// Strings: joining, cutting, case, conversion to and from numbers, search
// and replacement, wildcard matching and reading a form from a string.
#include "LispArgs.h"
#include "LispCoreFunctions.h"
#include "LispInterpreter.h"
#include "LispNumberText.h"
#include "LispPrinter.h"
#include "LispReader.h"
#include "Wildcard.h"

#include <charconv>
#include <cstdint>

namespace cadhost::lisp {

namespace {

// A fixed ASCII set: unlike std::isspace it ignores the locale and accepts negative char values.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads blanks, one optional sign and digits up to the first other character: "  -12abc" gives
// -12, and text without leading digits gives 0.
std::int32_t parseLeadingInteger(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        // The magnitude is capped at 2147483648 after each digit, so the 64-bit sum can't overflow
        // however long the number is. The cap is one above INT32_MAX so that -2147483648 can still
        // be reached; "9999999999" stops at the cap and is clamped to 2147483647 below.
        v = std::min<std::int64_t>(v * 10 + (s[i] - '0'), std::int64_t(INT32_MAX) + 1);
    }
    v = negative ? -v : v;
    return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

double parseLeadingReal(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) {
        ++i;
    }
    bool negative = false;
    // The sign is taken off here because from_chars doesn't accept a leading plus.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v,
                                     std::chars_format::fixed | std::chars_format::scientific);
    // An unmoved pointer means that no number was found. Returning here keeps "-abc" at 0.0, where
    // the last line would give -0.0.
    if (ptr == s.data() + i) {
        return 0.0;
    }
    // Values too large or too small for a double both land here, so "1e999" becomes 0.0 and not
    // infinity.
    if (ec == std::errc::result_out_of_range) {
        v = 0.0;
    }
    return negative ? -v : v;
}

// Reads an optional zero-based offset, where a missing or nil argument means 0. There is no upper
// check: std::string::find simply finds no character at an offset past the end.
std::size_t startIndex(Args& a, std::size_t i) {
    if (!a.has(i) || a[i].isNil()) {
        return 0;
    }
    const std::int32_t start = a.integer(i);
    if (start < 0) {
        a.badValue("non-negative", i);
    }
    return std::size_t(start);
}

// The first argument is a set of characters and not a prefix or suffix, the second is the text.
// Trimming " ab " with " " on both sides finds the last kept character at 2, erases from 3, then
// erases one character in front, leaving "ab".
Value trim(Args& a, bool left, bool right) {
    a.expect(2, 2);
    const std::string& chars = a.string(0);
    std::string s = a.string(1);
    if (right) {
        const auto end = s.find_last_not_of(chars);
        // If every character belongs to the set, the search gives npos and the whole text is
        // erased.
        s.erase(end == std::string::npos ? 0 : end + 1);
    }
    if (left) {
        // The minimum turns npos into the text's length, so a text with nothing to keep, or
        // already emptied above, ends up empty.
        s.erase(0, std::min(s.find_first_not_of(chars), s.size()));
    }
    return makeString(std::move(s));
}

Value rtos(Interpreter& in, Args& a) {
    a.expect(1, 3);
    const double value = a.number(0);
    auto variable = [&in](const char* name, std::int32_t fallback) {
        Value v = in.systemVariable(name);
        return v.kind() == Kind::Int ? v.asInt() : fallback;
    };
    // The system variables are read only when the argument is missing or nil, and the fallback
    // serves when the variable doesn't hold an integer.
    const std::int32_t mode = a.has(1) && a[1].truthy() ? a.integer(1) : variable("LUNITS", 2);
    const std::int32_t precision = a.has(2) && a[2].truthy() ? a.integer(2) : variable("LUPREC", 4);
    // This range also applies to a precision that came from LUPREC, though the error then still
    // points at argument 2.
    if (precision < 0 || precision > 8) {
        a.badValue("rtos precision", 2);
    }
    std::optional<std::string> text = formatRtos(value, mode, precision, variable("DIMZIN", 0));
    if (!text) {
        a.badValue("rtos mode", 1);
    }
    return makeString(*text);
}

} // namespace

void registerStringFunctions(Interpreter& in) {
    in.defineFunction("strcat", [](Interpreter& in, Args& a) {
        std::size_t length = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            length += a.string(i).size();
        }
        // The lengths are summed first so that a result over the limit is refused before its
        // memory is reserved.
        in.checkStringLength(length);
        std::string s;
        s.reserve(length);
        for (std::size_t i = 0; i < a.size(); ++i) {
            s += a.string(i);
        }
        return makeString(std::move(s));
    });
    in.defineFunction("strlen", [](Interpreter&, Args& a) {
        std::size_t length = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            length += a.string(i).size();
        }
        return Value::integer(std::int32_t(length));
    });
    in.defineFunction("substr", [](Interpreter&, Args& a) {
        a.expect(2, 3);
        const std::string& s = a.string(0);
        const std::int32_t start = a.integer(1);
        if (start < 1) {
            a.badValue("positive", 1);
        }
        std::size_t count = std::string::npos;
        // A missing or nil length leaves the count at npos, which takes the rest of the text.
        if (a.has(2) && a[2].truthy()) {
            if (a.integer(2) < 0) {
                a.badValue("non-negative", 2);
            }
            count = std::size_t(a.integer(2));
        }
        // The start counts from 1, so (substr "abcde" 2 3) takes three characters from offset 1
        // and gives "bcd". A start past the end must return here, since std::string::substr throws
        // when the offset exceeds the size.
        if (std::size_t(start) > s.size()) {
            return makeString("");
        }
        return makeString(s.substr(std::size_t(start) - 1, count));
    });
    in.defineFunction("strcase", [](Interpreter&, Args& a) {
        a.expect(1, 2);
        const bool lower = a.has(1) && a[1].truthy();
        return makeString(lower ? lowerAscii(a.string(0)) : upperAscii(a.string(0)));
    });
    in.defineFunction("atoi", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        return Value::integer(parseLeadingInteger(a.string(0)));
    });
    in.defineFunction("atof", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        return Value::real(parseLeadingReal(a.string(0)));
    });
    in.defineFunction("itoa", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        return makeString(std::to_string(a.integer(0)));
    });
    in.defineFunction("rtos", rtos);
    in.defineFunction("ascii", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        const std::string& s = a.string(0);
        // The cast through unsigned char keeps bytes above 127 positive: byte 200 gives 200 and
        // not -56, even where char is signed.
        return Value::integer(s.empty() ? 0 : std::int32_t(static_cast<unsigned char>(s[0])));
    });
    in.defineFunction("chr", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        const std::int32_t code = a.integer(0);
        // Code 0 gives an empty string and not one holding a NUL. Otherwise the low eight bits
        // count, so 321 gives the same character as 65, "A".
        return makeString(code == 0 ? std::string() : std::string(1, char(code & 0xFF)));
    });
    in.defineFunction("vl-string-search", [](Interpreter&, Args& a) {
        a.expect(2, 3);
        // The pattern comes first and the text second. The position found is zero-based and
        // counted from the beginning of the text, not from the start offset.
        const std::size_t pos = a.string(1).find(a.string(0), startIndex(a, 2));
        return pos == std::string::npos ? Value() : Value::integer(std::int32_t(pos));
    });
    in.defineFunction("vl-string-subst", [](Interpreter& in, Args& a) {
        a.expect(3, 4);
        std::string s = a.string(2);
        const std::string& pattern = a.string(1);
        const std::size_t pos = s.find(pattern, startIndex(a, 3));
        // Only the first match at or after the offset is replaced; without a match the text comes
        // back unchanged.
        if (pos != std::string::npos) {
            // The length tested doesn't subtract the pattern that is removed, so it is an upper
            // bound of the result's length.
            in.checkStringLength(s.size() + a.string(0).size());
            s.replace(pos, pattern.size(), a.string(0));
        }
        return makeString(std::move(s));
    });
    in.defineFunction("vl-string-trim", [](Interpreter&, Args& a) { return trim(a, true, true); });
    in.defineFunction("vl-string-left-trim",
                      [](Interpreter&, Args& a) { return trim(a, true, false); });
    in.defineFunction("vl-string-right-trim",
                      [](Interpreter&, Args& a) { return trim(a, false, true); });
    in.defineFunction("vl-string-position", [](Interpreter&, Args& a) {
        a.expect(2, 4);
        const char c = char(a.integer(0) & 0xFF);
        const std::string& s = a.string(1);
        const std::size_t start = startIndex(a, 2);
        const bool fromEnd = a.has(3) && a[3].truthy();
        std::size_t pos = fromEnd ? s.rfind(c) : s.find(c, start);
        // The backward search covers the whole text, so a hit before the start offset is dropped.
        // In "a,b,c" the last comma is at 3: a start of 2 gives 3, a start of 4 gives nil.
        if (fromEnd && pos != std::string::npos && pos < start) {
            pos = std::string::npos;
        }
        return pos == std::string::npos ? Value() : Value::integer(std::int32_t(pos));
    });
    in.defineFunction("vl-string->list", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        std::vector<Value> codes;
        for (char c : a.string(0)) {
            codes.push_back(Value::integer(static_cast<unsigned char>(c)));
        }
        return list(std::move(codes));
    });
    in.defineFunction("vl-list->string", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        std::string s;
        for (const Value& code : listItems(a.list(0))) {
            if (code.kind() != Kind::Int) {
                // The error names argument 0, the list as a whole, since the faulty code is one of
                // its elements.
                a.badType("fixnump:", 0);
            }
            s += char(code.asInt() & 0xFF);
        }
        return makeString(std::move(s));
    });
    in.defineFunction("wcmatch", [](Interpreter& in, Args& a) {
        a.expect(2, 2);
        return in.boolean(cadhost::wildcardMatch(a.string(0), a.string(1), false));
    });
    in.defineFunction("read", [](Interpreter& in, Args& a) {
        a.expect(0, 1);
        if (!a.has(0)) {
            return Value();
        }
        Reader reader(in.symbols(), a.string(0), in.limits().maxEvalDepth,
                      in.limits().maxStringLength);
        // One form is taken and returned without being evaluated; text that yields no form gives
        // nil.
        std::optional<Value> form = reader.next();
        return form ? *form : Value();
    });
}

} // namespace cadhost::lisp
