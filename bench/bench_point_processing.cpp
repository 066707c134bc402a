// Point list processing on survey-sized lists: removal of coincident points
// (beside a peer on the same rule, which keeps the same points) and natural
// sorting of 1,000,000 points, label placement of 100,000 beside
// the placement as it was (LabelPlacementBaseline.h).
#include "BenchMain.h"
#include "FisCoo.h"
#include "LabelPlacementBaseline.h"
#include "PairRatios.h"
#include "UnitSizes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include <malloc.h>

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

// The key of a coordinate whose unsigned order is the coordinate's order.
std::uint64_t OrderKey(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return bits >> 63 ? ~bits : bits | (std::uint64_t(1) << 63);
}

// Sorts the pairs (key, index) by key: a radix sort a byte at a time from the
// lowest, skipping the bytes all keys share.
void RadixSort(std::vector<std::pair<std::uint64_t, int>>& items) {
    std::vector<std::pair<std::uint64_t, int>> other(items.size());
    std::size_t counts[8][256] = {};
    for (const auto& item : items)
        for (int b = 0; b < 8; ++b)
            ++counts[b][(item.first >> (8 * b)) & 0xFF];
    for (int b = 0; b < 8; ++b) {
        std::size_t* count = counts[b];
        if (std::count(count, count + 256, std::size_t(0)) == 255)
            continue;
        std::size_t at = 0;
        for (int v = 0; v < 256; ++v)
            at += std::exchange(count[v], at);
        for (const auto& item : items)
            other[count[(item.first >> (8 * b)) & 0xFF]++] = item;
        items.swap(other);
    }
}

// The removal's peer on the list's rule: a kept point removes every later
// point still kept that differs from it by less than `least` in x, y and z
// (with `names` only one of the same name); a point removed removes none; a
// point already marked off (codOn false) or not finite takes no part, and
// the marked-off points go with the removed ones. The points are sorted by x
// once (radix), a sweep along them finds the close pairs in each one's window
// of x, and the pairs taken in list order of their first point remove their
// second. The kept records stay in their order.
void RemoveCoincident(std::vector<TRecCoo>& records, double least, bool names) {
    std::vector<std::pair<std::uint64_t, int>> byX;
    byX.reserve(records.size());
    std::vector<double> ys(records.size());
    std::vector<double> zs(records.size());
    bool anyOff = false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TRecCoo& rec = records[i];
        anyOff = anyOff || !rec.codOn;
        ys[i] = rec.y;
        zs[i] = rec.z;
        if (rec.codOn && std::isfinite(rec.x) && std::isfinite(rec.y) && std::isfinite(rec.z))
            byX.emplace_back(OrderKey(rec.x), int(i));
    }
    RadixSort(byX);
    const auto xOf = [](std::uint64_t key) {
        return std::bit_cast<double>(key >> 63 ? key & ~(std::uint64_t(1) << 63) : ~key);
    };
    std::vector<std::pair<int, int>> close;
    for (std::size_t k = 0; k < byX.size(); ++k) {
        const double x = xOf(byX[k].first);
        const int i = byX[k].second;
        for (std::size_t l = k + 1; l < byX.size(); ++l) {
            if (!(std::fabs(x - xOf(byX[l].first)) < least))
                break;
            const int j = byX[l].second;
            if (std::fabs(ys[std::size_t(i)] - ys[std::size_t(j)]) < least &&
                std::fabs(zs[std::size_t(i)] - zs[std::size_t(j)]) < least &&
                (!names || records[std::size_t(i)].dp == records[std::size_t(j)].dp))
                close.emplace_back(std::min(i, j), std::max(i, j));
        }
    }
    if (close.empty())
        return;
    std::sort(close.begin(), close.end());
    std::vector<char> removed(records.size(), 0);
    for (const auto& [first, second] : close)
        if (!removed[std::size_t(first)])
            removed[std::size_t(second)] = 1;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (removed[i] || (anyOff && !records[i].codOn))
            continue;
        if (kept != i)
            records[kept] = std::move(records[i]);
        ++kept;
    }
    records.resize(kept);
}

// True when the list holds the records' names and coordinates (bit for bit)
// in their order.
bool SameRecords(const TCoo& list, const std::vector<TRecCoo>& records) {
    if (std::size_t(list.Size()) != records.size())
        return false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TRecCoo rec = list.GetE(int(i));
        if (rec.dp != records[i].dp ||
            std::bit_cast<std::uint64_t>(rec.x) != std::bit_cast<std::uint64_t>(records[i].x) ||
            std::bit_cast<std::uint64_t>(rec.y) != std::bit_cast<std::uint64_t>(records[i].y) ||
            std::bit_cast<std::uint64_t>(rec.z) != std::bit_cast<std::uint64_t>(records[i].z))
            return false;
    }
    return true;
}

// The removal of points closer than 0.001 beside its peer on the same rule
// (RemoveCoincident), run in turn (the peer first at every other pair) on
// copies of the points made untimed; the points each keeps checked equal.
void BM_ElimPcteComune(benchmark::State& state) {
    const std::vector<TRecCoo> points = SurveyPoints(ProcessedCount, 2000);
    const bool testNames = state.range(0) != 0;
    constexpr int Decimals = 3;
    TCoo list; // filled again before each run, outside the timing
    PairTimes times;
    for (auto _ : state) {
        std::vector<TRecCoo> records = points;
        const auto runPeer = [&] {
            const Clock::time_point start = Clock::now();
            RemoveCoincident(records, 0.001, testNames);
            return Seconds(start);
        };
        const bool peerFirst = state.iterations() % 2 == 0;
        const double peerSeconds = peerFirst ? runPeer() : 0;
        Fill(list, points);
        const Clock::time_point start = Clock::now();
        list.ElimPcteComune(Decimals, testNames, QString(), nullptr);
        const double seconds = Seconds(start);
        const double plain = peerFirst ? peerSeconds : runPeer();
        if (!SameRecords(list, records)) {
            state.SkipWithError("the removal and its peer kept different points");
            break;
        }
        times.Add(state, seconds, plain);
    }
    times.Report(state, "removal_ms", "peer_ms");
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
// Freed memory stays with the process, so that neither side of a pair waits
// for fresh pages because the other gave its memory back before it.
int main(int argc, char** argv) {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    return RunBenchmarks(argc, argv);
}
