// Loading a terrain model: a DXF file of 1,000,000 3DFACE entities, made here,
// read by the stand-in host into its drawing database; and loading deeply
// nested blocks.
#include "Drawing.h"
#include "DxfReader.h"
#include "DxfWriter.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

namespace {

constexpr int FaceCount = 1'000'000;

void appendGroup(std::string& out, const char* code, double value) {
    out += code;
    char buffer[32];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    out += '\n';
}

// An empty drawing as the host writes it, with the faces spliced into its
// ENTITIES section: a 1000 x 1000 grid of triangles' corner quadrilaterals.
const std::string& faceFile() {
    static const std::string file = [] {
        const std::string empty = cadhost::writeDxf(cadhost::Drawing());
        const std::string marker = "ENTITIES\n";
        const std::size_t at = empty.find(marker) + marker.size();
        std::string faces;
        faces.reserve(static_cast<std::size_t>(FaceCount) * 260);
        char handle[24];
        for (int i = 0; i < FaceCount; ++i) {
            const double x = i % 1000, y = i / 1000;
            faces += "  0\n3DFACE\n  5\n";
            faces.append(handle, std::to_chars(handle, handle + sizeof handle, 0x1000 + i, 16).ptr);
            faces += "\n330\n1F\n100\nAcDbEntity\n  8\nTIN\n100\nAcDbFace\n";
            const double z = 100 + 0.01 * ((static_cast<long long>(i) * 7919) % 1000);
            appendGroup(faces, " 10\n", x);
            appendGroup(faces, " 20\n", y);
            appendGroup(faces, " 30\n", z);
            appendGroup(faces, " 11\n", x + 1);
            appendGroup(faces, " 21\n", y);
            appendGroup(faces, " 31\n", z + 0.5);
            appendGroup(faces, " 12\n", x + 1);
            appendGroup(faces, " 22\n", y + 1);
            appendGroup(faces, " 32\n", z + 0.25);
            appendGroup(faces, " 13\n", x + 1);
            appendGroup(faces, " 23\n", y + 1);
            appendGroup(faces, " 33\n", z + 0.25);
        }
        return empty.substr(0, at) + faces + empty.substr(at);
    }();
    return file;
}

void BM_LoadDxfWithMillionFaces(benchmark::State& state) {
    const std::string& file = faceFile();
    for (auto _ : state) {
        cadhost::DxfReadResult result = cadhost::readDxf(file);
        if (!result.ok() || result.drawing->drawingOrder().size() != FaceCount) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.counters["entities/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * FaceCount, benchmark::Counter::kIsRate);
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations()) *
                                                    static_cast<double>(file.size()) / 1e6,
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadDxfWithMillionFaces)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100,000 block definitions, each inserting one other block: nested in one
// chain (B0 inserts B1, which inserts B2, ...) or side by side (each inserts
// the same last block), the baseline. Loading checks the blocks for cycles.
constexpr int BlockCount = 100'000;

std::string blockFile(bool chained) {
    std::string blocks = "  0\nSECTION\n  2\nBLOCKS\n";
    for (int i = 0; i < BlockCount; ++i) {
        const int used = i + 1 == BlockCount ? -1 : chained ? i + 1 : BlockCount - 1;
        blocks += "  0\nBLOCK\n  2\nB" + std::to_string(i) + "\n 10\n0\n 20\n0\n";
        if (used >= 0)
            blocks += "  0\nINSERT\n  2\nB" + std::to_string(used) + "\n 10\n0\n 20\n0\n";
        blocks += "  0\nENDBLK\n";
    }
    return blocks + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\nB0\n"
                    " 10\n0\n 20\n0\n  0\nENDSEC\n  0\nEOF\n";
}

void BM_LoadBlocks(benchmark::State& state) {
    const std::string file = blockFile(state.range(0) != 0);
    for (auto _ : state) {
        cadhost::DxfReadResult result = cadhost::readDxf(file);
        if (!result.ok() || !result.notes.empty()) {
            state.SkipWithError("the blocks did not load unchanged");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LoadBlocks)
    ->ArgName("chained")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
