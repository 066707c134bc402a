/*
 * Gathers DXF group lines in one string, each value preceded by its code line. With a sink, a new
 * group that finds 1 MiB or more waiting first hands the string over, and finish() must come last
 * to pass on the rest. Without one, the text stays in the string and finish() returns true.
 */
#include "DxfOutput.h"

#include "DxfText.h"

#include <charconv>

namespace cadhost {

namespace {

// The text a sink is given at a time.
constexpr std::size_t PieceBytes = std::size_t(1) << 20;

} // namespace

void DxfOutput::pass() {
    // After one failure the sink is not called again, but the text is still cleared, so it cannot
    // pile up.
    if (!failed_ && !sink_(out_))
        failed_ = true;
    out_.clear();
}

bool DxfOutput::finish() {
    if (sink_)
        pass();
    return !failed_;
}

void DxfOutput::code(int code) {
    // Tested before the code is written, so a piece ends after a whole group.
    if (sink_ && out_.size() >= PieceBytes)
        pass();
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, code).ptr;
    const auto length = end - buffer;
    if (length < 3)
        out_.append(static_cast<std::size_t>(3 - length), ' ');
    out_.append(buffer, end);
    out_ += '\n';
}

void DxfOutput::text(int c, std::string_view value) {
    code(c);
    appendEncodedDxfText(out_, value);
    out_ += '\n';
}

void DxfOutput::ascii(int c, std::string_view value) {
    code(c);
    out_ += value;
    out_ += '\n';
}

void DxfOutput::integer(int c, long long value) {
    code(c);
    char buffer[24];
    out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    out_ += '\n';
}

void DxfOutput::real(int c, double value) {
    code(c);
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    const std::string_view written(buffer, static_cast<std::size_t>(end - buffer));
    out_ += written;
    // 2 comes out as "2" and becomes "2.0"; "1e+20" stays, and the n leaves inf and nan as they
    // are.
    if (written.find_first_of(".en") == std::string_view::npos)
        out_ += ".0";
    out_ += '\n';
}

void DxfOutput::point(int c, const Point3& p) {
    real(c, p.x);
    real(c + 10, p.y);
    real(c + 20, p.z);
}

void DxfOutput::point(int c, const Point2& p) {
    real(c, p.x);
    real(c + 10, p.y);
}

void DxfOutput::handle(int c, Handle value) {
    ascii(c, formatHandle(value));
}

} // namespace cadhost
