// Loading a terrain model: a DXF file of 1,000,000 3DFACE entities, made here,
// read from disk by the stand-in host into its drawing database, side by side
// with a plain read of the same file into one buffer and a parse of every
// group code and value (wall clock, the ratio printed); and loading deeply
// nested blocks.
//
// With --write-faces=PATH the program only writes the terrain file to PATH
// (for measuring the host program's memory on it) and ends.
#include "Drawing.h"
#include "DxfFile.h"
#include "DxfReader.h"
#include "DxfWriter.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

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

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The file written once into the temporary folder, removed at exit.
struct FaceFileOnDisk {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("bench_dxf_faces_" + std::to_string(::getpid()) + ".dxf");
    FaceFileOnDisk() {
        std::ofstream(path, std::ios::binary)
            .write(faceFile().data(), std::streamsize(faceFile().size()));
    }
    ~FaceFileOnDisk() { std::filesystem::remove(path); }
};

// The plain baseline: the file read into one buffer, each line found, each
// group code parsed and each value parsed as its code's kind: reals
// (10-59, 110-149, 210-239, 1010-1059), integers (60-99, 160-179, 270-289,
// 370-389, 400-409, 1060-1071), handles (5, 105, 320-369, 390-399, 480-481,
// 1005) as hexadecimal, and texts kept as views. Returns the number of groups.
std::size_t readAndScan(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    std::string bytes(std::filesystem::file_size(path), '\0');
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    const char* p = bytes.data();
    const char* end = p + read;
    std::size_t groups = 0;
    long long codes = 0;
    double reals = 0;
    long long integers = 0;
    std::size_t texts = 0;
    const auto in = [](int code, int first, int last) { return code >= first && code <= last; };
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        if (!lineEnd)
            break;
        while (p < lineEnd && *p == ' ')
            ++p;
        int code = 0;
        std::from_chars(p, lineEnd, code);
        codes += code;
        p = lineEnd + 1;
        lineEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const char* valueEnd = lineEnd ? lineEnd : end;
        if (valueEnd > p && valueEnd[-1] == '\r')
            --valueEnd;
        const char* value = p;
        while (value < valueEnd && *value == ' ')
            ++value;
        if (in(code, 10, 59) || in(code, 110, 149) || in(code, 210, 239) || in(code, 1010, 1059)) {
            double real = 0;
            std::from_chars(value, valueEnd, real);
            reals += real;
        } else if (in(code, 60, 99) || in(code, 160, 179) || in(code, 270, 289) ||
                   in(code, 370, 389) || in(code, 400, 409) || in(code, 1060, 1071)) {
            long long integer = 0;
            std::from_chars(value, valueEnd, integer);
            integers += integer;
        } else if (code == 5 || code == 105 || in(code, 320, 369) || in(code, 390, 399) ||
                   in(code, 480, 481) || code == 1005) {
            unsigned long long handle = 0;
            std::from_chars(value, valueEnd, handle, 16);
            integers += static_cast<long long>(handle);
        } else {
            texts += std::string_view(value, std::size_t(valueEnd - value)).size();
        }
        p = lineEnd ? lineEnd + 1 : end;
        ++groups;
    }
    benchmark::DoNotOptimize(codes);
    benchmark::DoNotOptimize(reals);
    benchmark::DoNotOptimize(integers);
    benchmark::DoNotOptimize(texts);
    return groups;
}

void BM_LoadDxfFileWithMillionFaces(benchmark::State& state) {
    static const FaceFileOnDisk onDisk;
    double baseline = 0;
    double loading = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (readAndScan(onDisk.path) == 0)
            state.SkipWithError("the baseline read nothing");
        baseline += secondsSince(start);

        start = Clock::now();
        cadhost::DxfReadResult result = cadhost::loadDxfFile(onDisk.path.string());
        const double seconds = secondsSince(start);
        loading += seconds;
        if (!result.ok() || result.drawing->drawingOrder().size() != FaceCount) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
        start = Clock::now();
        result = {};
        state.counters["free_ms"] += secondsSince(start) * 1000;
    }
    const double n = double(state.iterations());
    state.counters["free_ms"] /= n;
    state.counters["baseline_ms"] = baseline * 1000 / n;
    state.counters["load_ms"] = loading * 1000 / n;
    state.counters["ratio"] = loading / baseline;
}
BENCHMARK(BM_LoadDxfFileWithMillionFaces)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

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

int main(int argc, char** argv) {
    constexpr std::string_view writeOption = "--write-faces=";
    if (argc == 2 && std::string_view(argv[1]).starts_with(writeOption)) {
        std::ofstream out(std::string(argv[1] + writeOption.size()), std::ios::binary);
        out.write(faceFile().data(), std::streamsize(faceFile().size()));
        return out ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
