#pragma once

#include "GroupCodes.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cadhost {

// A malformed DXF file: the line (counted from 1) and what is wrong there.
struct DxfError : std::runtime_error {
    DxfError(std::size_t line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line(line) {}
    std::size_t line;
};

// One group of an ASCII DXF file: its code and the kind of its value, its
// value line (without the line end) and the line of the code.
struct DxfPair {
    int code = 0;
    DxfKind kind = DxfKind::String; // how the value is written, by the code
    std::string_view value;
    std::size_t line = 0;
};

// Reads the code and value lines of an ASCII DXF text (line ends LF, CR LF or
// CR). Throws DxfError for a code line that holds no valid group code and for
// a code without its value line.
class DxfTokenizer {
public:
    explicit DxfTokenizer(std::string_view content);

    // The next pair; false at the end of the text.
    bool next(DxfPair& pair) {
        if (hasLookahead_) {
            hasLookahead_ = false;
            pair = lookahead_;
            return true;
        }
        return readOutOfLine(pair);
    }
    // The next pair when it belongs to the object being read: false at the
    // end of the text and at a group 0, which next() then gives. The pair is
    // read straight into its place.
    bool nextInObject(DxfPair& pair) {
        if (hasLookahead_) {
            if (lookahead_.code == 0)
                return false;
            hasLookahead_ = false;
            pair = lookahead_;
            return true;
        }
        if (!read(pair))
            return false;
        if (pair.code != 0)
            return true;
        lookahead_ = pair;
        hasLookahead_ = true;
        return false;
    }
    // The number of the last line read.
    std::size_t line() const { return line_; }

    // A place to read again from, taken when no pair is looked ahead (after
    // next() gave a group 0 and before nextInObject() is asked).
    struct Mark {
        std::size_t position = 0;
        std::size_t line = 0;
    };
    Mark mark() const { return {position_, line_}; }
    void rewind(const Mark& mark) {
        position_ = mark.position;
        line_ = mark.line;
        hasLookahead_ = false;
    }

private:
    bool readLine(std::string_view& line);
    // The code of a code line right-aligned in three columns (the code
    // lines of nearly every file), read in one go with its line end instead
    // of looking for the line end first; false, having read nothing, for any
    // other line.
    bool readThreeColumnCodeLine(int& code);
    // Any other code line: by readBlankedCodeLine, else by readCodeLine.
    void readOtherCodeLine(int& code);
    // Blanks around one to six digits, read without looking for the line end
    // first; false, having read nothing, for any other line.
    bool readBlankedCodeLine(int& code);
    // Throws DxfError when the line holds no group code.
    void readCodeLine(int& code);
    // Inline in the readers of the groups of an object, out of line for
    // the others.
    bool read(DxfPair& pair);
    bool readOutOfLine(DxfPair& pair);
    [[noreturn, gnu::cold]] static void throwUnknownCode(std::size_t line, int code);
    [[noreturn, gnu::cold]] static void throwEndAfterCode(std::size_t line, int code);

    std::string_view content_;
    std::size_t position_ = 0;
    std::size_t line_ = 0;
    char lineEnd_ = '\n';
    std::uint64_t lineEnds_ = 0x0101010101010101ULL * '\n'; // lineEnd_ in every byte
    DxfPair lookahead_;
    bool hasLookahead_ = false;
};

inline bool DxfTokenizer::readLine(std::string_view& line) {
    if (position_ >= content_.size())
        return false;
    const char* const start = content_.data() + position_;
    const char* const last = content_.data() + content_.size();
    // Most lines of a file are a few characters long: their end is looked
    // for eight bytes at a time before a search for a long line's end is
    // worth its call.
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
    const std::uint64_t ends = lineEnds_;
    // The line end among the eight bytes at `at`, or null.
    const auto endInWord = [ends](const char* at) -> const char* {
        std::uint64_t bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        const std::uint64_t matches = bytes ^ ends; // a zero byte where the line ends
        const std::uint64_t zero = (matches - Ones) & ~matches & HighBits;
        return zero ? at + std::countr_zero(zero) / 8 : nullptr;
    };
    const char* found = nullptr;
    const char* at = start;
    if (last - at >= 32) { // no bound to check within the four words
        if (!(found = endInWord(at)) && !(found = endInWord(at + 8)) &&
            !(found = endInWord(at + 16)) && !(found = endInWord(at + 24)))
            at += 32;
    } else {
        while (last - at >= 8 && !(found = endInWord(at)))
            at += 8;
    }
    if (!found)
        found = static_cast<const char*>(std::memchr(at, lineEnd_, std::size_t(last - at)));
    const std::size_t end = found ? std::size_t(found - content_.data()) : content_.size();
    line = std::string_view(start, end - position_);
    if (lineEnd_ == '\n' && !line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    position_ = end + 1;
    ++line_;
    return true;
}

inline bool DxfTokenizer::readThreeColumnCodeLine(int& code) {
    const char* p = content_.data() + position_;
    const char* const last = content_.data() + content_.size();
    // Most writers right-align codes in three columns: "  0", " 10", "330".
    if (last - p >= 4 && p[3] == lineEnd_) {
        const unsigned ones = static_cast<unsigned char>(p[2]) - '0';
        const unsigned tens = static_cast<unsigned char>(p[1]) - '0';
        const unsigned hundreds = static_cast<unsigned char>(p[0]) - '0';
        int value = -1;
        if (ones <= 9 && tens <= 9 && hundreds <= 9)
            value = int(hundreds * 100 + tens * 10 + ones);
        else if (ones <= 9 && tens <= 9 && p[0] == ' ')
            value = int(tens * 10 + ones);
        else if (ones <= 9 && p[1] == ' ' && p[0] == ' ')
            value = int(ones);
        if (value >= 0) {
            position_ += 4;
            ++line_;
            code = value;
            return true;
        }
    }
    return false;
}

inline bool DxfTokenizer::read(DxfPair& pair) {
    if (position_ >= content_.size())
        return false;
    int code = 0;
    if (!readThreeColumnCodeLine(code))
        readOtherCodeLine(code);
    const std::optional<DxfKind> kind = dxfKind(code);
    if (!kind)
        throwUnknownCode(line_, code);
    const std::size_t codeLine = line_;
    std::string_view value;
    if (!readLine(value))
        throwEndAfterCode(line_, code);
    // The pair written last: its line may be where the tokenizer's own
    // counts are, as far as the compiler knows, which it would then read again.
    pair.code = code;
    pair.kind = *kind;
    pair.value = value;
    pair.line = codeLine;
    return true;
}

} // namespace cadhost
