/*
 * Reads the code lines that the inline readers in the header pass over, and words the errors of a
 * malformed file. A line that is not three columns wide is first read in one pass over its digits,
 * and only if that fails cut out and parsed strictly. All readers share position_ and line_; one
 * that returns false leaves both as they were, so that the next starts at the same line.
 */
#include "DxfTokenizer.h"

#include "GroupCodes.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace cadhost {

namespace {

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string shown(std::string_view text) {
    std::string result(text.substr(0, 40));
    for (char& c : result)
        if (static_cast<unsigned char>(c) < 32)
            c = '?';
    return "\"" + result + (text.size() > 40 ? "...\"" : "\"");
}

} // namespace

DxfTokenizer::DxfTokenizer(std::string_view content) : content_(content) {
    if (content_.starts_with("\xEF\xBB\xBF"))
        position_ = 3;
    // A single LF anywhere makes LF the line end; readLine then drops a CR before it.
    if (content_.find('\n') == std::string_view::npos &&
        content_.find('\r') != std::string_view::npos)
        lineEnd_ = '\r';
    lineEnds_ = 0x0101010101010101ULL * static_cast<unsigned char>(lineEnd_);
}

void DxfTokenizer::readOtherCodeLine(int& code) {
    if (!readBlankedCodeLine(code))
        readCodeLine(code);
}

bool DxfTokenizer::readBlankedCodeLine(int& code) {
    const char* p = content_.data() + position_;
    const char* const last = content_.data() + content_.size();
    while (p < last && (*p == ' ' || *p == '\t'))
        ++p;
    const char* const digits = p;
    int value = 0;
    // Six digits at most keep value far from overflow; a seventh fails the line end test below and
    // leaves the line to readCodeLine.
    while (p < last && *p >= '0' && *p <= '9' && p - digits < 6)
        value = value * 10 + (*p++ - '0');
    if (p == digits)
        return false;
    while (p < last && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < last && *p == '\r' && lineEnd_ == '\n')
        ++p;
    if (p >= last || *p != lineEnd_)
        return false;
    position_ = std::size_t(p + 1 - content_.data());
    ++line_;
    code = value;
    return true;
}

void DxfTokenizer::readCodeLine(int& code) {
    std::string_view codeLine;
    readLine(codeLine);
    const std::string_view digits = trim(codeLine);
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // The number must fill the trimmed line: for "12x" parsing stops at the x, short of the end,
    // and throws.
    if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        throw DxfError(line_, "group code expected, found " + shown(codeLine));
}

bool DxfTokenizer::readOutOfLine(DxfPair& pair) {
    return read(pair);
}

void DxfTokenizer::throwUnknownCode(std::size_t line, int code) {
    throw DxfError(line, "unknown group code " + std::to_string(code));
}

void DxfTokenizer::throwEndAfterCode(std::size_t line, int code) {
    throw DxfError(line, "the file ends after group code " + std::to_string(code));
}

} // namespace cadhost
