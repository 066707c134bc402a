// A point list of 1,000 to 1,000,000 random points in a delimited file:
// loading it through TCoo against a plain std::from_chars loader of the same
// bytes into the same records in one pass (both read the file whole into a
// large block of their own), and saving it through TCoo against a plain
// std::to_chars write of the same records, written as TCoo writes a file: in
// pieces of 64 KiB to a temporary file, sent to the disk every 8 MiB, synced,
// renamed over the file. The peers' records and file are checked equal to the
// list's. Each iteration runs both in turn, so the counters give the two
// times (wall clock) and the least, median and greatest ratio of the pairs.
#include "FisCoo.h"
#include "PairRatios.h"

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

// Room for the records of a file, reserved in one pass as the list does: the
// lines of its first 4 KiB scaled to its size, a sixteenth more, and at most
// one per 16 bytes; the block's whole large pages advised.
void ReserveRecords(std::vector<TRecCoo>& records, const FileBytes& bytes) {
    const std::size_t sample = std::min<std::size_t>(bytes.size, 4096);
    const std::size_t sampleLines = std::max<std::size_t>(
        1, std::size_t(std::count(bytes.block.get(), bytes.block.get() + sample, '\n')));
    const std::size_t estimate = sampleLines * bytes.size / std::max<std::size_t>(sample, 1);
    records.reserve(std::min(estimate + estimate / 16, bytes.size / 16 + 1));
    const auto first =
        (reinterpret_cast<std::uintptr_t>(records.data()) + 4095) & ~std::uintptr_t(4095);
    const auto last = reinterpret_cast<std::uintptr_t>(records.data() + records.capacity()) &
                      ~std::uintptr_t(4095);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// The plain loader, in one pass over the bytes: name up to ";", three
// numbers, the code to the line end, into the same records (codes shared as
// the list shares them).
std::vector<TRecCoo> BaselineLoad(const std::string& path) {
    const FileBytes bytes = ReadBytes(path);
    const char* p = bytes.block.get();
    const char* end = p + bytes.size;
    std::vector<TRecCoo> records;
    ReserveRecords(records, bytes);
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

// True when the records hold the list's names, coordinates (bit for bit) and
// codes in its order.
bool SameRecords(const std::vector<TRecCoo>& records, const TCoo& list) {
    if (records.size() != std::size_t(list.Size()))
        return false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TRecCoo rec = list.GetE(int(i));
        const TRecCoo& plain = records[i];
        if (rec.dp != plain.dp || rec.cod1 != plain.cod1 ||
            std::memcmp(&rec.x, &plain.x, sizeof(double)) != 0 ||
            std::memcmp(&rec.y, &plain.y, sizeof(double)) != 0 ||
            std::memcmp(&rec.z, &plain.z, sizeof(double)) != 0)
            return false;
    }
    return true;
}

// The plain write, as the list writes a file: each record's name and code
// turned into bytes and its values written with three decimals, ";" between
// them, collected in 64 KiB and written to a temporary file, sent to the disk
// every 8 MiB, synced and renamed over the file.
void BaselineWrite(const std::vector<TRecCoo>& records, const std::string& path) {
    constexpr std::size_t Chunk = std::size_t(1) << 16;
    constexpr std::size_t FlushStep = std::size_t(8) << 20;
    const std::string temporary = path + ".tmp";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        std::abort();
    std::size_t written = 0;
    std::size_t flushed = 0;
    const auto write = [&](const std::string& bytes) {
        if (::write(file, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
            std::abort();
        written += bytes.size();
        if (written - flushed >= FlushStep) {
            ::sync_file_range(file, off64_t(flushed), off64_t(written - flushed),
                              SYNC_FILE_RANGE_WRITE);
            flushed = written;
        }
    };
    std::string out;
    out.reserve(Chunk + 4096);
    char number[64];
    const auto addText = [&out](const QString& text) {
        for (const QChar ch : text)
            out += char(ch.unicode());
    };
    for (const TRecCoo& rec : records) {
        addText(rec.dp);
        for (const double value : {rec.x, rec.y, rec.z}) {
            out += ';';
            out.append(number, std::to_chars(number, number + sizeof number, value,
                                             std::chars_format::fixed, 3)
                                   .ptr);
        }
        out += ';';
        addText(rec.cod1);
        out += "\r\n";
        if (out.size() >= Chunk) {
            write(out);
            out.clear();
        }
    }
    write(out);
    if (::fsync(file) != 0 || ::close(file) != 0 ||
        std::rename(temporary.c_str(), path.c_str()) != 0)
        std::abort();
}

// The bytes of a file.
std::string FileText(const std::string& path) {
    const FileBytes bytes = ReadBytes(path);
    return std::string(bytes.block.get(), bytes.size);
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

// The seconds of the loads of both sides, in turn (the peer first at every
// other pair), each with the other's records freed.
void BM_LoadCsv(benchmark::State& state) {
    const int pointCount = int(state.range(0));
    Fixture& data = Data(pointCount);
    const std::string path = data.csv.toStdString();
    {
        // Both read the same points.
        std::unique_ptr<TCoo> list(NewList(data.csv));
        if (list->LoadFromFile() != CooLoaded || !SameRecords(BaselineLoad(path), *list)) {
            state.SkipWithError("TCoo and the plain loader read different points");
            return;
        }
    }
    PairTimes times;
    for (auto _ : state) {
        const auto peer = [&] {
            const Clock::time_point start = Clock::now();
            const std::vector<TRecCoo> records = BaselineLoad(path);
            return Seconds(start);
        };
        const bool peerFirst = state.iterations() % 2 == 0;
        const double peerSeconds = peerFirst ? peer() : 0;
        std::unique_ptr<TCoo> list(NewList(data.csv));
        const Clock::time_point start = Clock::now();
        const int result = list->LoadFromFile();
        const double seconds = Seconds(start);
        list.reset();
        const double plain = peerFirst ? peerSeconds : peer();
        if (result != CooLoaded) {
            state.SkipWithError("TCoo could not load");
            break;
        }
        times.Add(state, seconds, plain);
    }
    times.Report(state, "tcoo_ms", "baseline_ms");
    state.counters["tcoo_points_per_s"] =
        double(pointCount) * double(state.iterations()) / times.ProjectSeconds();
}

// The saves of both sides in turn (the peer first at every other pair), each
// after a sync and over its own earlier file; their files checked equal.
void BM_SaveCsv(benchmark::State& state) {
    Fixture& data = Data(int(state.range(0)));
    const QString out = data.folder.filePath(QStringLiteral("saved.csv"));
    const std::string listPath = out.toStdString();
    const std::string baselinePath =
        data.folder.filePath(QStringLiteral("plain.csv")).toStdString();
    data.list->setFileName(out);
    std::vector<TRecCoo> records;
    for (int i = 0; i < data.list->Size(); ++i)
        records.push_back(data.list->GetE(i));
    PairTimes times;
    for (auto _ : state) {
        const auto peer = [&] {
            ::sync();
            const Clock::time_point start = Clock::now();
            BaselineWrite(records, baselinePath);
            return Seconds(start);
        };
        const bool peerFirst = state.iterations() % 2 == 0;
        const double peerSeconds = peerFirst ? peer() : 0;
        ::sync();
        const Clock::time_point start = Clock::now();
        const bool written = data.list->SaveToTipFile(platform::TextEncoding::Ansi);
        const double seconds = Seconds(start);
        const double plain = peerFirst ? peerSeconds : peer();
        if (!written || FileText(listPath) != FileText(baselinePath)) {
            state.SkipWithError("TCoo and the plain write wrote different files");
            break;
        }
        times.Add(state, seconds, plain);
    }
    data.list->setFileName(data.csv);
    times.Report(state, "tcoo_ms", "baseline_ms");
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
