// Loading a terrain model: a DXF file of 1,000,000 3DFACE entities, made here,
// read from disk by the stand-in host into its drawing database, side by side
// with a plain read of the same file into a large block, a parse of every
// group code and value and the faces kept with a handle index, checked equal
// to the host's (wall clock, the ratios of the pairs printed); and loading
// deeply nested blocks.
//
// With --write-faces=PATH the program only writes the terrain file to PATH
// (for measuring the host program's memory on it) and ends.
#include "Drawing.h"
#include "DxfFile.h"
#include "DxfReader.h"
#include "DxfWriter.h"
#include "PairRatios.h"

#include <LargeBlock.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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

// A face as the peer keeps it: its handle, its owner's handle, its layer (a
// place in the list of layer names) and its four corners (10-13, 20-23,
// 30-33).
struct PlainFace {
    cadhost::Handle handle = 0;
    cadhost::Handle owner = 0;
    std::size_t layer = 0;
    double corners[4][3] = {};
};

// What the peer keeps of a drawing: its faces in the file's order, the names
// of their layers and an index of their handles (sorted by handle), on the
// large blocks the host keeps its objects on.
struct PlainFaces {
    template <typename T> using Vector = std::vector<T, platform::LargeBlockAllocator<T>>;
    Vector<PlainFace> faces;
    std::vector<std::string> layers;
    Vector<std::pair<cadhost::Handle, std::uint32_t>> byHandle;

    std::size_t layer(std::string_view name) {
        const auto found = std::find(layers.begin(), layers.end(), name);
        if (found != layers.end())
            return std::size_t(found - layers.begin());
        layers.emplace_back(name);
        return layers.size() - 1;
    }
};

// The file's bytes in a large block, as the host reads them.
struct PlainBytes {
    platform::LargeArray<char> block;
    std::size_t size = 0;
};

PlainBytes readBytes(const std::filesystem::path& path) {
    PlainBytes bytes;
    const int file = ::open(path.c_str(), O_RDONLY);
    struct stat status {};
    if (file < 0 || ::fstat(file, &status) != 0)
        return bytes;
    bytes.block = platform::allocateLargeArray<char>(std::size_t(status.st_size));
    while (bytes.size < std::size_t(status.st_size)) {
        const ssize_t read =
            ::read(file, bytes.block.get() + bytes.size, std::size_t(status.st_size) - bytes.size);
        if (read <= 0)
            break;
        bytes.size += std::size_t(read);
    }
    ::close(file);
    return bytes;
}

// The end of the line at p: short lines are looked at eight bytes at a time;
// null when the bytes end first.
const char* lineEndAfter(const char* p, const char* end) {
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
    constexpr std::uint64_t Ends = Ones * '\n';
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t matches = word ^ Ends;
        if (const std::uint64_t zero = (matches - Ones) & ~matches & HighBits)
            return p + std::countr_zero(zero) / 8;
    }
    return static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
}

// The plain peer: the file read into a large block, each line found, each
// group code parsed and each value parsed as its code's kind: reals
// (10-59, 110-149, 210-239, 1010-1059), integers (60-99, 160-179, 270-289,
// 370-389, 400-409, 1060-1071), handles (5, 105, 320-369, 390-399, 480-481,
// 1005) as hexadecimal, and texts kept as views; every 3DFACE kept with its
// handle, owner, layer and corners, and its handle indexed.
PlainFaces readFaces(const std::filesystem::path& path) {
    PlainFaces kept;
    const PlainBytes bytes = readBytes(path);
    const char* p = bytes.block.get();
    const char* end = p + bytes.size;
    long long codes = 0;
    double reals = 0;
    long long integers = 0;
    std::size_t texts = 0;
    PlainFace* face = nullptr;
    const auto in = [](int code, int first, int last) { return code >= first && code <= last; };
    kept.faces.reserve(bytes.size / 160);
    while (p < end) {
        // The code line: blanks, digits, its end.
        while (p < end && *p == ' ')
            ++p;
        int code = 0;
        while (p < end && *p >= '0' && *p <= '9')
            code = code * 10 + (*p++ - '0');
        if (p < end && *p == '\r')
            ++p;
        if (p >= end || *p != '\n')
            break;
        codes += code;
        ++p;
        const char* lineEnd = lineEndAfter(p, end);
        const char* valueEnd = lineEnd ? lineEnd : end;
        if (valueEnd > p && valueEnd[-1] == '\r')
            --valueEnd;
        const char* value = p;
        while (value < valueEnd && *value == ' ')
            ++value;
        const std::string_view text(value, std::size_t(valueEnd - value));
        if (in(code, 10, 59) || in(code, 110, 149) || in(code, 210, 239) || in(code, 1010, 1059)) {
            double real = 0;
            std::from_chars(value, valueEnd, real);
            reals += real;
            if (face && (in(code, 10, 13) || in(code, 20, 23) || in(code, 30, 33)))
                face->corners[code % 10][code / 10 - 1] = real;
        } else if (in(code, 60, 99) || in(code, 160, 179) || in(code, 270, 289) ||
                   in(code, 370, 389) || in(code, 400, 409) || in(code, 1060, 1071)) {
            long long integer = 0;
            std::from_chars(value, valueEnd, integer);
            integers += integer;
        } else if (code == 5 || code == 105 || in(code, 320, 369) || in(code, 390, 399) ||
                   in(code, 480, 481) || code == 1005) {
            cadhost::Handle handle = 0;
            std::from_chars(value, valueEnd, handle, 16);
            integers += static_cast<long long>(handle);
            if (face && code == 5)
                face->handle = handle;
            else if (face && code == 330)
                face->owner = handle;
        } else {
            texts += text.size();
            if (code == 0)
                face = text == "3DFACE" ? &kept.faces.emplace_back() : nullptr;
            else if (face && code == 8)
                face->layer = kept.layer(text);
        }
        p = lineEnd ? lineEnd + 1 : end;
    }
    kept.byHandle.reserve(kept.faces.size());
    for (std::size_t i = 0; i < kept.faces.size(); ++i)
        kept.byHandle.emplace_back(kept.faces[i].handle, std::uint32_t(i));
    std::sort(kept.byHandle.begin(), kept.byHandle.end());
    benchmark::DoNotOptimize(codes);
    benchmark::DoNotOptimize(reals);
    benchmark::DoNotOptimize(integers);
    benchmark::DoNotOptimize(texts);
    return kept;
}

// True when the drawing's entities are the peer's faces: handle, layer and
// corners, in order, and each owned by the model space where the peer's are
// owned by the first face's owner (the host links an entity to the space it
// reads it in, not to the handle the file names).
bool sameFaces(const cadhost::Drawing& drawing, const PlainFaces& plain) {
    const std::vector<cadhost::EntityName>& order = drawing.drawingOrder();
    if (order.size() != plain.faces.size() || drawing.blocks().empty())
        return false;
    const cadhost::EntityName modelSpace = drawing.blocks().front().record;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const PlainFace& face = plain.faces[i];
        const cadhost::StoredObject* object = drawing.object(order[i]);
        const std::optional<cadhost::GroupList> list = drawing.get(order[i]);
        const std::string* layer = list ? cadhost::findString(*list, 8) : nullptr;
        if (!object || object->handle != face.handle || object->owner != modelSpace ||
            face.owner != plain.faces.front().owner || !layer || *layer != plain.layers[face.layer])
            return false;
        for (int corner = 0; corner < 4; ++corner) {
            const std::optional<cadhost::Point3> point = cadhost::findPoint(*list, 10 + corner);
            if (!point || point->x != face.corners[corner][0] ||
                point->y != face.corners[corner][1] || point->z != face.corners[corner][2])
                return false;
        }
    }
    return true;
}

// The host's load beside its peer, in turn (the peer first at every other
// pair), each with the other's result freed; both read the same faces.
void BM_LoadDxfFileWithMillionFaces(benchmark::State& state) {
    static const FaceFileOnDisk onDisk;
    {
        const cadhost::DxfReadResult result = cadhost::loadDxfFile(onDisk.path.string());
        if (!result.ok() || !sameFaces(*result.drawing, readFaces(onDisk.path))) {
            state.SkipWithError("the host and its peer read different faces");
            return;
        }
    }
    PairTimes times;
    for (auto _ : state) {
        const auto peer = [&] {
            const Clock::time_point start = Clock::now();
            const PlainFaces faces = readFaces(onDisk.path);
            const double seconds = secondsSince(start);
            return faces.faces.size() == FaceCount ? seconds : -1;
        };
        const bool peerFirst = state.iterations() % 2 == 0;
        const double peerSeconds = peerFirst ? peer() : 0;
        Clock::time_point start = Clock::now();
        cadhost::DxfReadResult result = cadhost::loadDxfFile(onDisk.path.string());
        const double seconds = secondsSince(start);
        if (!result.ok() || result.drawing->drawingOrder().size() != FaceCount) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        start = Clock::now();
        result = {};
        state.counters["free_ms"] += secondsSince(start) * 1000;
        const double plain = peerFirst ? peerSeconds : peer();
        if (plain < 0) {
            state.SkipWithError("the peer lost faces");
            break;
        }
        times.Add(state, seconds, plain);
    }
    state.counters["free_ms"] /= double(state.iterations());
    times.Report(state, "load_ms", "baseline_ms");
}
BENCHMARK(BM_LoadDxfFileWithMillionFaces)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7)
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
