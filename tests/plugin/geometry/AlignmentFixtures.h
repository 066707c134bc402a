// Alignments built from vertex tables, a builder that records what is drawn
// and a writer that keeps the export file's bytes.
#pragma once

#include "Alignment.h"
#include "ExportWriter.h"
#include "RecordingBuilder.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace sorvan::plugin {

// The length of an arc of that chord and bulge.
inline double ArcLengthOf(double chord, double bulge) {
    // The bulge is the tangent of a quarter of the sweep, and a chord is 2 r sin(sweep / 2), which
    // gives the radius. For chord 10 and bulge 1 the sweep is pi and the length 5 pi. The bulge
    // must not be 0, since that divides 0 by 0.
    const double sweep = 4.0 * std::atan(bulge);
    return std::fabs(sweep) * chord / (2.0 * std::fabs(std::sin(sweep / 2.0)));
}

inline CAlignment MakeAlignment(std::initializer_list<VertexRow> rows, int closed = 0, int flat = 1,
                                double scale = 1.0) {
    CAlignment a;
    a.Reset(scale);
    a.closed = closed;
    a.flat = flat;
    for (const VertexRow& r : rows)
        a.AddVertex(r.x, r.y, r.z, r.bulge);
    return a;
}

// The export file's bytes as written by the plug-in: UTF-16 little-endian
// after a byte-order mark, every line ended by CR LF, numbers in the
// formats of the export file ("%0.13g", "%d", "%10.4f", ...).
class BytesExportWriter : public ExportWriter {
public:
    // The mark goes in as two raw bytes, not through unit(), so even an unused writer holds
    // "\xFF\xFE".
    BytesExportWriter() { bytes_ = "\xFF\xFE"; }
    const std::string& bytes() const { return bytes_; }

    // to_chars ignores the locale, so the decimal separator is always a point. It adds no
    // terminating zero; end.ptr marks where the text stops.
    void WriteReal(double value) override {
        char buffer[32];
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 13);
        ascii({buffer, end.ptr});
        WriteNewLine();
    }
    void WriteInt(int value) override {
        char buffer[16];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value);
        ascii({buffer, end.ptr});
        WriteNewLine();
    }
    void WriteLine(std::u16string_view text) override {
        wide(text);
        WriteNewLine();
    }
    void WriteNewLine() override { ascii("\r\n"); }
    // Leaves the line open, so several pairs can share one; the caller ends it with WriteNewLine.
    // 1.5 becomes "    1.5000".
    void WritePair(double a, double b) override {
        fixed(a, 10, 4);
        fixed(b, 10, 4);
        ascii("  ");
    }
    // Two things differ from the argument order: second is written before first, and a zeroFlag of
    // 1 puts a plain "0" in place of value. Spaces in the name become underscores, so "A 1" is
    // written as "A_1". The name and the numbers are aligned right, the code left.
    void Write26RO(std::u16string_view name, std::u16string_view code, double first, double second,
                   double z, double distance, double value, int zeroFlag) override {
        ascii("26RO       ");
        std::u16string underscored(name);
        for (char16_t& c : underscored)
            if (c == u' ')
                c = u'_';
        padded(underscored, 5, false);
        fixed(second, 11, 3);
        fixed(first, 11, 3);
        fixed(z, 8, 3);
        padded(code, 16, true);
        fixed(distance, 10, 3);
        if (zeroFlag == 1) {
            padded(u"0", 8, false);
        } else {
            char buffer[64];
            const auto end =
                std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
            const std::string text(buffer, end.ptr);
            padded(std::u16string(text.begin(), text.end()), 8, false);
        }
        WriteNewLine();
    }

private:
    // Low byte first, as little-endian order requires.
    void unit(char16_t c) {
        bytes_.push_back(static_cast<char>(c & 0xFF));
        bytes_.push_back(static_cast<char>(c >> 8));
    }
    void ascii(std::string_view text) {
        for (char c : text)
            unit(static_cast<char16_t>(c));
    }
    void wide(std::u16string_view text) {
        for (char16_t c : text)
            unit(c);
    }
    // The width counts UTF-16 units. Longer text is written whole and pushes later columns to the
    // right. The comparison comes before the subtraction because the sizes are unsigned and would
    // wrap.
    void padded(std::u16string_view text, std::size_t width, bool left) {
        const std::size_t fill = text.size() < width ? width - text.size() : 0;
        if (!left)
            ascii(std::string(fill, ' '));
        wide(text);
        if (left)
            ascii(std::string(fill, ' '));
    }
    // For example fixed(5, 8, 3) writes "   5.000".
    void fixed(double value, std::size_t width, int decimals) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::fixed, decimals);
        const std::string text(buffer, end.ptr);
        padded(std::u16string(text.begin(), text.end()), width, false);
    }

    std::string bytes_;
};

} // namespace sorvan::plugin
