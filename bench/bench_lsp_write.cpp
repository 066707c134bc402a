// A drawing program of 1,000,000 entity requests (lines, texts and polylines
// in turn) made through the LISP program container: the requests made, then
// CloseLspFile writing them, side by side with writing the same bytes to a
// file by plain POSIX calls in 1 MiB pieces, without and with forcing them to
// disk before the rename (CloseLspFile forces them).
#include "FisLsp.h"
#include "SystemQueries.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int RequestCount = 1'000'000;

void FillProgram(TLspContainer& lsp) {
    const QString layer = QStringLiteral("PRF_TAB");
    const QString style = QStringLiteral("PRF");
    for (int i = 0; i < RequestCount; ++i) {
        const double x = i * 0.5;
        switch (i % 3) {
        case 0:
            lsp.AddLine(x, 0, 0, x + 10, 5, 0, 256, layer, {}, 1);
            break;
        case 1:
            lsp.AddText(x, 2, 0, 2.5, 1, 0, 0, 0, 0, 0, 0, 256, QStringLiteral("Km 12+%1").arg(i),
                        style, layer, QString(), true, {});
            break;
        default:
            lsp.AddPoly({{x, 0}, {x + 5, 1}}, 0, 0, false, 256, false, layer, {}, 1, false, {}, 3);
            break;
        }
    }
}

void SetCounters(benchmark::State& state, double items, const char* name) {
    state.counters[name] = benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_memory_MB"] = double(usage.ru_maxrss) / 1024.0;
}

// The requests alone, into an empty container.
void BM_GenerateRequests(benchmark::State& state) {
    SetPointDecimalSeparator();
    TLspContainer lsp;
    for (auto _ : state) {
        state.PauseTiming();
        lsp.Clear();
        state.ResumeTiming();
        FillProgram(lsp);
        benchmark::DoNotOptimize(lsp.CountLines());
    }
    SetCounters(state, RequestCount, "requests_per_second");
}

void BM_CloseLspFile(benchmark::State& state) {
    SetPointDecimalSeparator();
    QTemporaryDir folder;
    TLspContainer lsp;
    for (auto _ : state) {
        state.PauseTiming();
        FillProgram(lsp);
        lsp.OpenLspFile(folder.filePath(QStringLiteral("bench.lsp")), false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(lsp.CloseLspFile());
    }
    SetCounters(state, RequestCount + 1, "lines_per_second");
}

// The bytes CloseLspFile writes, for the baselines. SORVAN_BENCH_LSP_OUTPUT
// names a file that keeps them, for comparing the program of two builds.
QByteArray WrittenProgram(const QString& path) {
    TLspContainer lsp;
    FillProgram(lsp);
    lsp.OpenLspFile(path, false);
    if (!lsp.CloseLspFile()) {
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The baselines: the bytes written by open, write in 1 MiB pieces and
// rename; with ForceToDisk also fsync before the rename, as CloseLspFile
// replaces a file.
void WriteBytes(const QByteArray& bytes, const QByteArray& target, bool ForceToDisk) {
    const QByteArray temporary = target + ".tmp";
    constexpr qsizetype pieceSize = 1 << 20;
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (qsizetype at = 0; fd >= 0 && at < bytes.size(); at += pieceSize) {
        const auto piece = static_cast<std::size_t>(std::min(pieceSize, bytes.size() - at));
        benchmark::DoNotOptimize(::write(fd, bytes.constData() + at, piece));
    }
    if (ForceToDisk) {
        benchmark::DoNotOptimize(::fsync(fd));
    }
    ::close(fd);
    std::rename(temporary.constData(), target.constData());
}

void WriteSameBytes(benchmark::State& state, bool ForceToDisk) {
    SetPointDecimalSeparator();
    QTemporaryDir folder;
    const QString kept = qEnvironmentVariable("SORVAN_BENCH_LSP_OUTPUT");
    const QString path = kept.isEmpty() ? folder.filePath(QStringLiteral("bench.lsp")) : kept;
    const QByteArray bytes = WrittenProgram(path);
    if (bytes.isEmpty()) {
        state.SkipWithError("the program could not be written or read");
        return;
    }
    const QByteArray target = path.toLocal8Bit();
    for (auto _ : state) {
        WriteBytes(bytes, target, ForceToDisk);
    }
    SetCounters(state, RequestCount + 1, "lines_per_second");
    state.counters["file_MB"] = double(bytes.size()) / (1024.0 * 1024.0);
}

void BM_WriteSameBytes(benchmark::State& state) {
    WriteSameBytes(state, false);
}

void BM_WriteSameBytesToDisk(benchmark::State& state) {
    WriteSameBytes(state, true);
}

// The wall and processor seconds that steps took.
struct StepTimes {
    double wall = 0;
    double processor = 0;
};

double ThreadProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// CloseLspFile and both baselines in every iteration, each in turn first, and
// each after the disk took in what was written before it: the three meet the
// same load of a busy machine, and none waits for another's writing. The
// counters are the ratios of CloseLspFile's times to the baselines'.
void BM_CloseBesideWrites(benchmark::State& state) {
    SetPointDecimalSeparator();
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("program.lsp"));
    const QByteArray bytes = WrittenProgram(program);
    if (bytes.isEmpty()) {
        state.SkipWithError("the program could not be written or read");
        return;
    }
    const QByteArray plainTarget = folder.filePath(QStringLiteral("plain.lsp")).toLocal8Bit();
    const QByteArray diskTarget = folder.filePath(QStringLiteral("disk.lsp")).toLocal8Bit();
    TLspContainer lsp;
    std::array<StepTimes, 3> times{}; // CloseLspFile, the plain write, the write to disk
    bool closed = true;
    const std::array<std::function<void()>, 3> steps{
        [&] { closed = lsp.CloseLspFile() && closed; },
        [&] { WriteBytes(bytes, plainTarget, false); },
        [&] { WriteBytes(bytes, diskTarget, true); },
    };
    std::size_t first = 0;
    for (auto _ : state) {
        FillProgram(lsp);
        lsp.OpenLspFile(program, false);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const std::size_t step = (first + k) % steps.size();
            ::sync();
            const auto wallStart = std::chrono::steady_clock::now();
            const double processorStart = ThreadProcessorSeconds();
            steps[step]();
            times[step].processor += ThreadProcessorSeconds() - processorStart;
            times[step].wall +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        }
        first = (first + 1) % steps.size();
    }
    if (!closed) {
        state.SkipWithError("the program could not be written");
        return;
    }
    state.counters["close_to_write_wall"] = times[0].wall / times[1].wall;
    state.counters["close_to_write_cpu"] = times[0].processor / times[1].processor;
    state.counters["close_to_disk_write_wall"] = times[0].wall / times[2].wall;
    state.counters["close_to_disk_write_cpu"] = times[0].processor / times[2].processor;
    state.counters["close_ms"] = 1e3 * times[0].wall / double(state.iterations());
    state.counters["write_ms"] = 1e3 * times[1].wall / double(state.iterations());
    state.counters["disk_write_ms"] = 1e3 * times[2].wall / double(state.iterations());
}

} // namespace

BENCHMARK(BM_GenerateRequests)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CloseLspFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteSameBytesToDisk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CloseBesideWrites)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_MAIN();
