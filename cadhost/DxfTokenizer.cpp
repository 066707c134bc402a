#include "DxfTokenizer.h"

#include "GroupCodes.h"

#include <charconv>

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
    if (content_.find('\n') == std::string_view::npos &&
        content_.find('\r') != std::string_view::npos)
        lineEnd_ = '\r';
}

bool DxfTokenizer::readLine(std::string_view& line) {
    if (position_ >= content_.size())
        return false;
    std::size_t end = content_.find(lineEnd_, position_);
    if (end == std::string_view::npos)
        end = content_.size();
    line = content_.substr(position_, end - position_);
    if (lineEnd_ == '\n' && !line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    position_ = end + 1;
    ++line_;
    return true;
}

bool DxfTokenizer::read(DxfPair& pair) {
    std::string_view codeLine;
    if (!readLine(codeLine))
        return false;
    const std::string_view code = trim(codeLine);
    int value = 0;
    const auto result = std::from_chars(code.data(), code.data() + code.size(), value);
    if (code.empty() || result.ec != std::errc() || result.ptr != code.data() + code.size())
        throw DxfError(line_, "group code expected, found " + shown(codeLine));
    if (!dxfKind(value))
        throw DxfError(line_, "unknown group code " + std::to_string(value));
    pair.code = value;
    pair.line = line_;
    if (!readLine(pair.value))
        throw DxfError(line_, "the file ends after group code " + std::to_string(value));
    return true;
}

bool DxfTokenizer::peek(DxfPair& pair) {
    if (!hasLookahead_) {
        if (!read(lookahead_))
            return false;
        hasLookahead_ = true;
    }
    pair = lookahead_;
    return true;
}

bool DxfTokenizer::next(DxfPair& pair) {
    if (!peek(pair))
        return false;
    hasLookahead_ = false;
    return true;
}

} // namespace cadhost
