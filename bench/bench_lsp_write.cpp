// A drawing program of 1,000,000 entity requests (lines, texts and polylines
// in turn) made through the LISP program container: the requests made, then
// CloseLspFile writing them, side by side with writing the same bytes to a
// file by plain POSIX calls in 1 MiB pieces.
#include "FisLsp.h"
#include "SystemQueries.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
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

// Baseline: the bytes CloseLspFile writes, written by open, write and rename.
// SORVAN_BENCH_LSP_OUTPUT names a file that keeps them, for comparing the
// program of two builds.
void BM_WriteSameBytes(benchmark::State& state) {
    SetPointDecimalSeparator();
    QTemporaryDir folder;
    const QString kept = qEnvironmentVariable("SORVAN_BENCH_LSP_OUTPUT");
    const QString path = kept.isEmpty() ? folder.filePath(QStringLiteral("bench.lsp")) : kept;
    QByteArray bytes;
    {
        TLspContainer lsp;
        FillProgram(lsp);
        lsp.OpenLspFile(path, false);
        if (!lsp.CloseLspFile()) {
            state.SkipWithError("the program could not be written");
            return;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the program could not be read");
            return;
        }
        bytes = file.readAll();
    }
    const QByteArray target = path.toLocal8Bit();
    const QByteArray temporary = target + ".tmp";
    constexpr qsizetype pieceSize = 1 << 20;
    for (auto _ : state) {
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (qsizetype at = 0; fd >= 0 && at < bytes.size(); at += pieceSize) {
            const auto piece = static_cast<std::size_t>(std::min(pieceSize, bytes.size() - at));
            benchmark::DoNotOptimize(::write(fd, bytes.constData() + at, piece));
        }
        ::close(fd);
        std::rename(temporary.constData(), target.constData());
    }
    SetCounters(state, RequestCount + 1, "lines_per_second");
    state.counters["file_MB"] = double(bytes.size()) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_GenerateRequests)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CloseLspFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
