// Station rows of the exchange file written from an alignment (stations per
// second), beside a baseline that formats the same values straight from
// arrays: the rows should cost little more than their number formatting.
#include "Alignment.h"
#include "ExportWriter.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Sizes the alignment, the baseline's arrays and both item counts, so the two rates stay
// comparable per station.
constexpr int kVertices = 1000;

// Formats into one buffer that keeps its capacity: "%0.13g" by to_chars,
// texts as UTF-16 units.
class BufferWriter : public sorvan::plugin::ExportWriter {
public:
    std::u16string buffer;

    void WriteReal(double value) override {
        // Thirteen significant digits fit with room to spare: the longest form, such as
        // "-1.234567890123e-308", takes 20 characters, so the result's error code is not looked
        // at.
        char text[32];
        const auto end =
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, 13);
        ascii(text, end.ptr);
    }
    void WriteInt(int value) override {
        // A 32-bit int needs at most 11 characters, as in -2147483648.
        char text[16];
        const auto end = std::to_chars(text, text + sizeof text, value);
        ascii(text, end.ptr);
    }
    void WriteLine(std::u16string_view text) override {
        buffer.append(text);
        buffer.append(u"\r\n");
    }
    void WriteNewLine() override { buffer.append(u"\r\n"); }
    // Adds nothing to the buffer, so a row written through this call would go uncounted in the
    // output.
    void WritePair(double, double) override {}
    void Write26RO(std::u16string_view, std::u16string_view, double, double, double, double, double,
                   int) override {}

private:
    void ascii(const char* begin, const char* end) {
        // The digits, signs and letters to_chars gives are ASCII, so widening each char yields its
        // UTF-16 unit.
        for (const char* c = begin; c != end; ++c)
            buffer.push_back(static_cast<char16_t>(*c));
        buffer.append(u"\r\n");
    }
};

sorvan::plugin::CAlignment alignment() {
    sorvan::plugin::CAlignment a;
    a.Reset(0.95);
    for (int i = 0; i < kVertices; ++i) {
        // Stations lie 12.37 apart in the first argument; the last argument is 0.05 at i = 0, 7,
        // 14 and so on, otherwise zero.
        a.AddVertex(1000.0 + 12.37 * i, 5000.0 + 3.1 * std::sin(i), 100.0 + 0.013 * i,
                    i % 7 == 0 ? 0.05 : 0.0);
        sorvan::plugin::CAlignmentVertex& v = a.vertices.back();
        // Names repeat every ten stations: i = 23 gives "P3".
        v.pointName = std::u16string{u'P', static_cast<char16_t>(u'0' + i % 10)};
        v.pointCode = u"AX";
    }
    return a;
}

void BM_ProfileRows(benchmark::State& state) {
    const sorvan::plugin::CAlignment a = alignment();
    BufferWriter out;
    for (auto _ : state) {
        // Without this the text would pile up over the iterations; once the first pass has grown
        // the buffer, later ones time no reallocation.
        out.buffer.clear();
        a.WriteProfileVertices(out);
        benchmark::DoNotOptimize(out.buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_ProfileRows);

// The same eight lines per station from plain arrays.
void BM_ProfileRowsBaseline(benchmark::State& state) {
    // Built, like the arrays below, before the timed loop, so only formatting is measured.
    const sorvan::plugin::CAlignment a = alignment();
    std::vector<double> z, dnext;
    std::vector<std::u16string> names, codes;
    for (int i = 0; i < kVertices; ++i) {
        z.push_back(a.vertices[static_cast<std::size_t>(i)].z);
        // The fixture's step times the value it passes to Reset, 11.7515; change them together.
        dnext.push_back(12.37 * 0.95);
        names.push_back(a.vertices[static_cast<std::size_t>(i)].pointName);
        codes.push_back(a.vertices[static_cast<std::size_t>(i)].pointCode);
    }
    BufferWriter out;
    for (auto _ : state) {
        out.buffer.clear();
        for (int i = 0; i < kVertices; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Each of the eight calls ends one line, so a pass over 1,000 stations writes 8,000.
            out.WriteReal(z[k]);
            out.WriteReal(dnext[k]);
            out.WriteLine(names[k]);
            out.WriteLine(codes[k]);
            out.WriteLine(u"");
            out.WriteInt(0);
            out.WriteLine(u"");
            out.WriteReal(0.0);
        }
        benchmark::DoNotOptimize(out.buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_ProfileRowsBaseline);

} // namespace

BENCHMARK_MAIN();
