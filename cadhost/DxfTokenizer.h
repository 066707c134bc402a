#pragma once

#include "GroupCodes.h"

#include <cstddef>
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
        return read(pair);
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
    // The code of a code line of blanks around one to six digits (the code
    // lines of nearly every file), read in one go with its line end instead
    // of looking for the line end first; false, having read nothing, for any
    // other line.
    bool readPlainCodeLine(int& code);
    // Any other code line; throws DxfError when it holds no group code.
    void readCodeLine(int& code);
    bool read(DxfPair& pair);

    std::string_view content_;
    std::size_t position_ = 0;
    std::size_t line_ = 0;
    char lineEnd_ = '\n';
    DxfPair lookahead_;
    bool hasLookahead_ = false;
};

} // namespace cadhost
