// Point list processing on survey-sized lists: removal of coincident points
// and natural sorting of 1,000,000 points, label placement of 100,000 beside
// the placement as it was (LabelPlacementBaseline.h).
#include "FisCoo.h"
#include "LabelPlacementBaseline.h"
#include "UnitSizes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int ProcessedCount = 1'000'000;
constexpr int LabelledCount = 100'000;

// Points spread over a square of the given side in metres; every tenth one
// repeats an earlier point within half a millimetre, most under the same name.
std::vector<TRecCoo> SurveyPoints(int count, double side) {
    std::mt19937 random(42);
    std::uniform_real_distribution<double> coordinate(0, side);
    std::uniform_real_distribution<double> height(100, 200);
    std::uniform_real_distribution<double> jitter(-0.0005, 0.0005);
    std::uniform_int_distribution<int> group(1, 3);
    const QString prefixes[] = {QStringLiteral("P"), QStringLiteral("ST"), QString(),
                                QStringLiteral("A12x"), QStringLiteral("Pt-")};
    std::vector<TRecCoo> points(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        TRecCoo& rec = points[std::size_t(i)];
        if (i % 10 == 9) {
            rec = points[std::size_t(random() % std::size_t(i))];
            rec.x += jitter(random);
            rec.y += jitter(random);
            if (i % 30 == 29)
                rec.dp += u'b';
            continue;
        }
        rec.dp = prefixes[random() % 5] + QString::number(random() % 100000);
        rec.x = 500000 + coordinate(random);
        rec.y = 300000 + coordinate(random);
        rec.z = height(random);
        rec.codOn = true;
        rec.gcod = std::uint8_t(group(random));
    }
    return points;
}

void Fill(TCoo& list, const std::vector<TRecCoo>& points) {
    list.setSize(int(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        list.SetE(int(i), points[i]);
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The removal beside its peer, which finds and removes the same kind of
// points: coordinates rounded to the decimals compared, sorted (with the
// names when names are compared too), every point equal to the one before it
// marked, and the list rebuilt in its order without them. Both timed in each
// run by the wall clock.
void BM_ElimPcteComune(benchmark::State& state) {
    const std::vector<TRecCoo> points = SurveyPoints(ProcessedCount, 2000);
    const bool testNames = state.range(0) != 0;
    struct Key {
        long long x, y, z;
        const QString* name;
        std::size_t index;
    };
    TCoo list; // filled again before each run, outside the timing
    double peer = 0;
    double removed = 0;
    std::size_t peerKept = 0;
    for (auto _ : state) {
        std::vector<TRecCoo> records = points;
        Clock::time_point start = Clock::now();
        std::vector<Key> keys;
        keys.reserve(records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            const TRecCoo& rec = records[i];
            keys.push_back({std::llround(rec.x * 1000), std::llround(rec.y * 1000),
                            std::llround(rec.z * 1000), &rec.dp, i});
        }
        const auto same = [testNames](const Key& a, const Key& b) {
            return a.x == b.x && a.y == b.y && a.z == b.z && (!testNames || *a.name == *b.name);
        };
        std::sort(keys.begin(), keys.end(), [testNames](const Key& a, const Key& b) {
            if (a.x != b.x)
                return a.x < b.x;
            if (a.y != b.y)
                return a.y < b.y;
            if (a.z != b.z)
                return a.z < b.z;
            if (testNames && *a.name != *b.name)
                return *a.name < *b.name;
            return a.index < b.index;
        });
        std::vector<char> drop(records.size(), 0);
        for (std::size_t k = 1; k < keys.size(); ++k)
            if (same(keys[k - 1], keys[k]))
                drop[keys[k].index] = 1;
        std::vector<TRecCoo> kept;
        kept.reserve(records.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            if (!drop[i])
                kept.push_back(std::move(records[i]));
        peer += Seconds(start);
        peerKept = kept.size();
        benchmark::DoNotOptimize(kept.data());

        Fill(list, points);
        start = Clock::now();
        list.ElimPcteComune(3, testNames, QString(), nullptr);
        const double seconds = Seconds(start);
        removed += seconds;
        state.SetIterationTime(seconds);
        benchmark::DoNotOptimize(list.Size());
    }
    state.counters["peer_ms"] = peer * 1000 / double(state.iterations());
    state.counters["removal_ms"] = removed * 1000 / double(state.iterations());
    state.counters["ratio"] = removed / peer;
    state.counters["peer_kept"] = double(peerKept);
    state.counters["kept"] = double(list.Size());
    state.SetItemsProcessed(state.iterations() * ProcessedCount);
}

void BM_ReordoneazaPcte(benchmark::State& state) {
    const std::vector<TRecCoo> points = SurveyPoints(ProcessedCount, 2000);
    TCoo list; // filled again before each run, outside the timing
    for (auto _ : state) {
        state.PauseTiming();
        Fill(list, points);
        state.ResumeTiming();
        list.ReordoneazaPcte();
        benchmark::DoNotOptimize(list.Size());
    }
    state.SetItemsProcessed(state.iterations() * ProcessedCount);
}

// SORVAN_BENCH_LABEL_ANCHORS names a file that keeps the anchors placed (the
// bits of each xs and ys, and the overlap flag), for comparing two builds.
void KeepAnchors(const TCoo& list, bool turned) {
    const char* path = std::getenv("SORVAN_BENCH_LABEL_ANCHORS");
    if (path == nullptr)
        return;
    std::FILE* file = std::fopen((std::string(path) + (turned ? ".turned" : "")).c_str(), "w");
    if (file == nullptr)
        return;
    for (int i = 0; i < list.Size(); ++i) {
        const TRecCoo rec = list.GetE(i);
        std::fprintf(file, "%016llx %016llx %d\n",
                     static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(rec.xs)),
                     static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(rec.ys)),
                     rec.codSuprap ? 1 : 0);
    }
    std::fclose(file);
}

// The side of the square of `count` labelled points, as dense as 100,000 on
// 2 km.
double LabelledSide(int count) {
    return 2000 * std::sqrt(double(count) / LabelledCount);
}

// A plan at 1:1000 in metres: text 2 mm, symbol 1.5 mm; one point per
// 40 square metres; the text along the easting axis or turned by 50 gon.
template <typename List> void PlaceLabels(List& list, bool turned) {
    list.RaportarePuncte(true, 0, 2, 2, 1000, 2, 1, turned ? 150 : 100, 1.5, 1000, 3);
}

// True when the list's anchors and overlap flags are, bit for bit, those of
// the baseline placing the same points.
bool SameAnchorsAsBaseline(const TCoo& list, const std::vector<TRecCoo>& points, bool turned) {
    BaselineLabelList baseline;
    baseline.E = points;
    PlaceLabels(baseline, turned);
    for (int i = 0; i < list.Size(); ++i) {
        const TRecCoo rec = list.GetE(i);
        const TRecCoo& old = baseline.E[std::size_t(i)];
        if (std::bit_cast<std::uint64_t>(rec.xs) != std::bit_cast<std::uint64_t>(old.xs) ||
            std::bit_cast<std::uint64_t>(rec.ys) != std::bit_cast<std::uint64_t>(old.ys) ||
            rec.codSuprap != old.codSuprap)
            return false;
    }
    return true;
}

void BM_RaportarePuncte(benchmark::State& state) {
    SetUnitSizes(0, 0);
    const int count = int(state.range(1));
    const std::vector<TRecCoo> points = SurveyPoints(count, LabelledSide(count));
    const bool turned = state.range(0) != 0;
    int overlaps = 0;
    TCoo list; // filled again before each run, outside the timing
    for (auto _ : state) {
        state.PauseTiming();
        Fill(list, points);
        state.ResumeTiming();
        PlaceLabels(list, turned);
        state.PauseTiming();
        overlaps = 0;
        for (int i = 0; i < list.Size(); ++i)
            overlaps += list.GetE(i).codSuprap ? 1 : 0;
        state.ResumeTiming();
    }
    KeepAnchors(list, turned);
    if (!SameAnchorsAsBaseline(list, points, turned))
        state.SkipWithError("the anchors differ from the baseline's");
    state.counters["overlapping_labels"] = overlaps;
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_RaportarePuncteBaseline(benchmark::State& state) {
    SetUnitSizes(0, 0);
    const int count = int(state.range(1));
    const std::vector<TRecCoo> points = SurveyPoints(count, LabelledSide(count));
    const bool turned = state.range(0) != 0;
    BaselineLabelList list; // filled again before each run, outside the timing
    for (auto _ : state) {
        state.PauseTiming();
        list.E = points;
        state.ResumeTiming();
        PlaceLabels(list, turned);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_ElimPcteComune)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseManualTime();
BENCHMARK(BM_ReordoneazaPcte)->Unit(benchmark::kMillisecond);
// Labels of 100,000 and 1,000,000 points, the text along the easting axis
// or turned; the placing on every core beside the one-thread baseline.
BENCHMARK(BM_RaportarePuncte)
    ->Args({0, LabelledCount})
    ->Args({1, LabelledCount})
    ->Args({0, 10 * LabelledCount})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaportarePuncteBaseline)
    ->Args({0, LabelledCount})
    ->Args({1, LabelledCount})
    ->Args({0, 10 * LabelledCount})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
