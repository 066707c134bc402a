// Writing a drawing program of 1,000,000 entity requests (lines, texts and
// polylines in turn) through the LISP program container: lines per second of
// CloseLspFile and the process's peak memory.
#include "EntMakeEntities.h"
#include "EntMakeTexts.h"
#include "FisLsp.h"
#include "SystemQueries.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr int RequestCount = 1'000'000;

void FillProgram(TLspContainer& lsp) {
    const QString layer = QStringLiteral("PRF_TAB");
    const QString style = QStringLiteral("PRF");
    for (int i = 0; i < RequestCount; ++i) {
        const double x = i * 0.5;
        switch (i % 3) {
        case 0:
            lsp.WriteLnText(LspEntLine(x, 0, 0, x + 10, 5, 0, 256, layer, {}, 1, {}, 3));
            break;
        case 1:
            lsp.WriteLnText(LspEntText(x, 2, 0, 2.5, 1, 0, 0, 0, 0, 0, 0, 256,
                                       QStringLiteral("Km 12+%1").arg(i), style, layer, {}, true,
                                       {}));
            break;
        default:
            lsp.WriteLnText(LspEntLwPolyHead(2, 256, false, 0, 0, false, layer, {}, 1, false, {}) +
                            LspEntLwPolyVertex(x, 0, 0, 0, 0, 3) +
                            LspEntLwPolyVertex(x + 5, 1, 0, 0, 0, 3) + LspEntLwPolyEnd({}));
            break;
        }
    }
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
    state.counters["lines_per_second"] =
        benchmark::Counter(double(RequestCount + 1), benchmark::Counter::kIsIterationInvariantRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_memory_MB"] = double(usage.ru_maxrss) / 1024.0;
}

} // namespace

BENCHMARK(BM_CloseLspFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
