#include "DxfTokenizer.h"

#include "GroupCodes.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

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

// The errors of read(), out of its way.
[[noreturn, gnu::cold, gnu::noinline]] void throwUnknownCode(std::size_t line, int code) {
    throw DxfError(line, "unknown group code " + std::to_string(code));
}

[[noreturn, gnu::cold, gnu::noinline]] void throwEndAfterCode(std::size_t line, int code) {
    throw DxfError(line, "the file ends after group code " + std::to_string(code));
}

} // namespace

DxfTokenizer::DxfTokenizer(std::string_view content) : content_(content) {
    if (content_.starts_with("\xEF\xBB\xBF"))
        position_ = 3;
    if (content_.find('\n') == std::string_view::npos &&
        content_.find('\r') != std::string_view::npos)
        lineEnd_ = '\r';
}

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
    const std::uint64_t ends = Ones * static_cast<unsigned char>(lineEnd_);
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

inline bool DxfTokenizer::readPlainCodeLine(int& code) {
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
    while (p < last && (*p == ' ' || *p == '\t'))
        ++p;
    const char* const digits = p;
    int value = 0;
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
    if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        throw DxfError(line_, "group code expected, found " + shown(codeLine));
}

bool DxfTokenizer::read(DxfPair& pair) {
    if (position_ >= content_.size())
        return false;
    int value = 0;
    if (!readPlainCodeLine(value))
        readCodeLine(value);
    const std::optional<DxfKind> kind = dxfKind(value);
    if (!kind)
        throwUnknownCode(line_, value);
    pair.code = value;
    pair.kind = *kind;
    pair.line = line_;
    if (!readLine(pair.value))
        throwEndAfterCode(line_, value);
    return true;
}

} // namespace cadhost
