// A point list of 1,000 to 1,000,000 random points in a delimited file:
// loading it through TCoo against a plain std::from_chars loader of the same
// bytes into the same records (both read the file whole into a large block
// of their own), and saving it through TCoo against a plain std::to_chars write
// of the same values, written as TCoo writes a file: to a temporary file,
// synced, renamed over the file. Each iteration runs both, so the counters
// give the two times (wall clock) and their ratio from one run.
#include "FisCoo.h"

#include <LargeBlock.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TCoo* NewList(const QString& fileName) {
    return new TCoo(fileName, u';', CooTipCsv, 0, 3, 3, 3, 3, puMeter, false, false);
}

// Random points with names, three coordinates and a code.
void FillRandom(TCoo& list, int pointCount) {
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> north(4'000'000, 5'000'000);
    std::uniform_real_distribution<double> east(200'000, 800'000);
    std::uniform_real_distribution<double> height(0, 2500);
    const QString codes[] = {QStringLiteral("AX"), QStringLiteral("K1"), QStringLiteral("TREE"),
                             QString()};
    list.setSize(pointCount);
    for (int i = 0; i < pointCount; ++i) {
        TRecCoo rec;
        rec.dp = QStringLiteral("P%1").arg(i + 1);
        rec.x = north(random);
        rec.y = east(random);
        rec.z = height(random);
        rec.cod1 = codes[i % 4];
        rec.codOn = true;
        list.SetE(i, rec);
    }
}

// The file's bytes in a large block, as the list reads them.
struct FileBytes {
    platform::LargeArray<char> block;
    std::size_t size = 0;
};

FileBytes ReadBytes(const std::string& path) {
    FileBytes bytes;
    const int file = ::open(path.c_str(), O_RDONLY);
    struct stat status {};
    if (file < 0 || ::fstat(file, &status) != 0)
        std::abort();
    bytes.size = std::size_t(status.st_size);
    bytes.block = platform::allocateLargeArray<char>(bytes.size);
    for (std::size_t got = 0; got < bytes.size;) {
        const ssize_t read = ::read(file, bytes.block.get() + got, bytes.size - got);
        if (read <= 0)
            std::abort();
        got += std::size_t(read);
    }
    ::close(file);
    return bytes;
}

// The plain loader: name up to ";", three numbers, the code to the line end,
// into the same records (codes shared as the list shares them).
std::vector<TRecCoo> BaselineLoad(const std::string& path) {
    const FileBytes bytes = ReadBytes(path);
    const char* p = bytes.block.get();
    const char* end = p + bytes.size;
    std::vector<TRecCoo> records;
    records.reserve(std::size_t(std::count(p, end, '\n')) + 1);
    // Large pages for the records, as the list asks for its own.
    const auto first =
        (reinterpret_cast<std::uintptr_t>(records.data()) + 4095) & ~std::uintptr_t(4095);
    const auto last = reinterpret_cast<std::uintptr_t>(records.data() + records.capacity()) &
                      ~std::uintptr_t(4095);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    std::map<std::string_view, QString> codes;
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(memchr(p, '\n', std::size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        const char* textEnd = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        const char* field = static_cast<const char*>(memchr(p, ';', std::size_t(textEnd - p)));
        TRecCoo& rec = records.emplace_back();
        rec.dp = QString::fromLatin1(p, field ? field - p : textEnd - p);
        double* values[] = {&rec.x, &rec.y, &rec.z};
        for (int k = 0; k < 3 && field; ++k) {
            const auto read = std::from_chars(field + 1, textEnd, *values[k]);
            field = read.ptr < textEnd && *read.ptr == ';' ? read.ptr : nullptr;
        }
        if (field) {
            const std::string_view code(field + 1, std::size_t(textEnd - field - 1));
            auto found = codes.find(code);
            if (found == codes.end())
                found = codes.emplace(code, QString::fromLatin1(code)).first;
            rec.cod1 = found->second;
        }
        rec.codOn = true;
        p = lineEnd + 1;
    }
    return records;
}

// The values of the list in plain arrays, for the plain write.
struct PlainPoints {
    std::vector<std::string> names;
    std::vector<std::string> codes;
    std::vector<double> values; // x, y, z of each point
};

PlainPoints Plain(const TCoo& list) {
    PlainPoints plain;
    for (int i = 0; i < list.Size(); ++i) {
        const TRecCoo rec = list.GetE(i);
        plain.names.push_back(rec.dp.toStdString());
        plain.codes.push_back(rec.cod1.toStdString());
        plain.values.insert(plain.values.end(), {rec.x, rec.y, rec.z});
    }
    return plain;
}

// The plain write: the same values with three decimals, ";" between them.
void BaselineWrite(const PlainPoints& plain, const std::string& path) {
    std::string out;
    out.reserve(plain.names.size() * 48);
    char number[64];
    for (std::size_t i = 0; i < plain.names.size(); ++i) {
        out += plain.names[i];
        for (std::size_t k = 0; k < 3; ++k) {
            out += ';';
            out.append(number, std::to_chars(number, number + sizeof number,
                                             plain.values[3 * i + k], std::chars_format::fixed, 3)
                                   .ptr);
        }
        out += ';';
        out += plain.codes[i];
        out += "\r\n";
    }
    const std::string temporary = path + ".tmp";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || ::write(file, out.data(), out.size()) != ssize_t(out.size()) ||
        ::fsync(file) != 0 || ::close(file) != 0 ||
        std::rename(temporary.c_str(), path.c_str()) != 0)
        std::abort();
}

struct Fixture {
    QTemporaryDir folder;
    QString csv = folder.filePath(QStringLiteral("points.csv"));
    std::unique_ptr<TCoo> list{NewList(csv)};
    int pointCount;

    explicit Fixture(int points) : pointCount(points) {
        FillRandom(*list, points);
        list->SaveToTipFile(platform::TextEncoding::Ansi);
    }
};

Fixture& Data(int points) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& fixture = fixtures[points];
    if (!fixture)
        fixture = std::make_unique<Fixture>(points);
    return *fixture;
}

void BM_LoadCsv(benchmark::State& state) {
    const int pointCount = int(state.range(0));
    Fixture& data = Data(pointCount);
    const std::string path = data.csv.toStdString();
    double baseline = 0;
    double loaded = 0;
    for (auto _ : state) {
        // Each side loads with the other's records freed, untimed.
        Clock::time_point start = Clock::now();
        {
            const std::vector<TRecCoo> records = BaselineLoad(path);
            baseline += Seconds(start);
            if (records.size() != std::size_t(pointCount))
                state.SkipWithError("the baseline loader lost points");
        }

        std::unique_ptr<TCoo> list(NewList(data.csv));
        start = Clock::now();
        const int result = list->LoadFromFile();
        const double seconds = Seconds(start);
        loaded += seconds;
        if (result != CooLoaded || list->Size() != pointCount)
            state.SkipWithError("TCoo lost points");
        state.SetIterationTime(seconds);
    }
    state.counters["baseline_ms"] = baseline * 1000 / double(state.iterations());
    state.counters["tcoo_ms"] = loaded * 1000 / double(state.iterations());
    state.counters["ratio"] = loaded / baseline;
    state.counters["tcoo_points_per_s"] = double(pointCount) * double(state.iterations()) / loaded;
}

void BM_SaveCsv(benchmark::State& state) {
    Fixture& data = Data(int(state.range(0)));
    const QString out = data.folder.filePath(QStringLiteral("saved.csv"));
    const std::string baselinePath =
        data.folder.filePath(QStringLiteral("plain.csv")).toStdString();
    data.list->setFileName(out);
    const PlainPoints plain = Plain(*data.list);
    double baseline = 0;
    double saved = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        BaselineWrite(plain, baselinePath);
        baseline += Seconds(start);

        start = Clock::now();
        if (!data.list->SaveToTipFile(platform::TextEncoding::Ansi))
            state.SkipWithError("TCoo save failed");
        const double seconds = Seconds(start);
        saved += seconds;
        state.SetIterationTime(seconds);
    }
    data.list->setFileName(data.csv);
    state.counters["baseline_ms"] = baseline * 1000 / double(state.iterations());
    state.counters["tcoo_ms"] = saved * 1000 / double(state.iterations());
    state.counters["ratio"] = saved / baseline;
}

} // namespace

BENCHMARK(BM_LoadCsv)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->UseManualTime();
BENCHMARK(BM_SaveCsv)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();
BENCHMARK_MAIN();
