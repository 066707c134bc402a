// Point drawing's processing of 100,000 and 1,000,000 survey points from
// their file (reading, removal of common points, ordering, the name check,
// label placement and the processed-points file) beside the point list's own
// load of the same file.
#include <core/CalcRap.h>

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <random>

namespace {

// A blank-separated point file of distinct names over 2 km square, codes
// from a few kinds.
QString WritePointFile(const QTemporaryDir& dir, int PointCount) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 2000);
    std::uniform_real_distribution<double> height(100, 200);
    const char* const codes[] = {"ST", "GARD", "CAN", "BORD", "ARB"};
    QByteArray text;
    text.reserve(qsizetype(PointCount) * 48);
    for (int i = 0; i < PointCount; ++i)
        text += QByteArray::number(i + 1) + ' ' +
                QByteArray::number(500000 + coordinate(random), 'f', 3) + ' ' +
                QByteArray::number(300000 + coordinate(random), 'f', 3) + ' ' +
                QByteArray::number(height(random), 'f', 3) + ' ' + codes[random() % 5] + '\n';
    const QString name = dir.filePath(QStringLiteral("points.coo"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::abort();
    return name;
}

struct PointFileFixture {
    explicit PointFileFixture(int count) : file(WritePointFile(dir, count)) {}
    QTemporaryDir dir;
    QString file;
};

// One file per size, written once for both benchmarks.
PointFileFixture& Fixture(int count) {
    static std::map<int, std::unique_ptr<PointFileFixture>> fixtures;
    std::unique_ptr<PointFileFixture>& fixture = fixtures[count];
    if (!fixture)
        fixture = std::make_unique<PointFileFixture>(count);
    return *fixture;
}

void BM_ExecCalcRapFromFile(benchmark::State& state) {
    const int PointCount = int(state.range(0));
    const PointFileFixture& fixture = Fixture(PointCount);
    TCalcRapJob job;
    job.codRapFile = true;
    job.DFin = fixture.file;
    job.DFout = fixture.dir.filePath(QStringLiteral("points.$$$"));
    job.ChCsv = u';';
    job.CfgRap = MakeCfgRap(0, 2, 0, 0, 0, 0, 3, 3, 500, 1.5, 0.85, 100, 0.5, 0.001, 1000, true,
                            true, true, true, false, false, false, {}, {}, {}, {}, {});
    for (auto _ : state) {
        const TCalcRapResult result = ExecCalcRap(job, {}, nullptr, [] { return false; });
        if (result.PointCount != PointCount)
            state.SkipWithError("not every point was processed");
    }
    state.SetItemsProcessed(state.iterations() * PointCount);
}

void BM_PointListLoad(benchmark::State& state) {
    const int PointCount = int(state.range(0));
    const QString& file = Fixture(PointCount).file;
    for (auto _ : state) {
        TCoo list(file, u';', CooTipBlank, 0, 3, 3, 3, 3, puMeter, false, false);
        if (!list.ReadFile().ok() || list.Size() != PointCount)
            state.SkipWithError("the file did not load");
    }
    state.SetItemsProcessed(state.iterations() * PointCount);
}

} // namespace

BENCHMARK(BM_PointListLoad)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecCalcRapFromFile)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
