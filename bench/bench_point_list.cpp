// A point list of 1,000,000 random points in a delimited file: loading it
// through TCoo against a plain std::from_chars scan of the same bytes, and
// saving it through TCoo against a plain std::to_chars write of the same
// values. Each iteration runs both, so the counters give the two times and
// their ratio from one run.
#include "FisCoo.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int PointCount = 1'000'000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TCoo* NewList(const QString& fileName) {
    return new TCoo(fileName, u';', CooTipCsv, 0, 3, 3, 3, 3, puMeter, false, false);
}

// Random points with names, three coordinates and a code.
void FillRandom(TCoo& list) {
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> north(4'000'000, 5'000'000);
    std::uniform_real_distribution<double> east(200'000, 800'000);
    std::uniform_real_distribution<double> height(0, 2500);
    const QString codes[] = {QStringLiteral("AX"), QStringLiteral("K1"), QStringLiteral("TREE"),
                             QString()};
    list.setSize(PointCount);
    for (int i = 0; i < PointCount; ++i) {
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

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(std::size_t(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

// The plain scan: name up to ";", three numbers, the code to the line end.
double BaselineScan(const std::string& path, int& points) {
    const std::string bytes = ReadBytes(path);
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    double sum = 0;
    points = 0;
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(memchr(p, '\n', std::size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        const char* field = static_cast<const char*>(memchr(p, ';', std::size_t(lineEnd - p)));
        for (int k = 0; k < 3 && field; ++k) {
            double value = 0;
            const auto read = std::from_chars(field + 1, lineEnd, value);
            sum += value;
            field = read.ptr < lineEnd && *read.ptr == ';' ? read.ptr : nullptr;
        }
        ++points;
        p = lineEnd + 1;
    }
    return sum;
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
    std::ofstream(path, std::ios::binary).write(out.data(), std::streamsize(out.size()));
}

struct Fixture {
    QTemporaryDir folder;
    QString csv = folder.filePath(QStringLiteral("points.csv"));
    std::unique_ptr<TCoo> list{NewList(csv)};

    Fixture() {
        FillRandom(*list);
        list->SaveToTipFile(platform::TextEncoding::Ansi);
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void BM_LoadCsv(benchmark::State& state) {
    Fixture& data = Data();
    const std::string path = data.csv.toStdString();
    double baseline = 0;
    double loaded = 0;
    for (auto _ : state) {
        int points = 0;
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(BaselineScan(path, points));
        baseline += Seconds(start);
        if (points != PointCount)
            state.SkipWithError("baseline scan lost points");

        std::unique_ptr<TCoo> list(NewList(data.csv));
        start = Clock::now();
        const int result = list->LoadFromFile();
        const double seconds = Seconds(start);
        loaded += seconds;
        if (result != CooLoaded || list->Size() != PointCount)
            state.SkipWithError("TCoo lost points");
        state.SetIterationTime(seconds);
    }
    state.counters["baseline_ms"] = baseline * 1000 / double(state.iterations());
    state.counters["tcoo_ms"] = loaded * 1000 / double(state.iterations());
    state.counters["ratio"] = loaded / baseline;
    state.counters["tcoo_points_per_s"] = double(PointCount) * double(state.iterations()) / loaded;
}

void BM_SaveCsv(benchmark::State& state) {
    Fixture& data = Data();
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

BENCHMARK(BM_LoadCsv)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_SaveCsv)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK_MAIN();
