// The grid model's sort, copy, paste and search on tables of up to 1,000,000
// data rows of six columns and a numbering column.
//
// SortTable by cstText, cstTextAndNumber, cstNumber and cstFiles runs side
// by side with std::stable_sort of the same texts by UTF-16 code units in the
// same iteration (counters sort_s, stable_sort_s and their ratio; each side's
// best iteration). Copying the whole table to clipboard text, pasting that
// text into an empty grid and a FindText that finds nothing run at 100,000
// and 1,000,000 rows, so that the two times show how they grow.
#include "GridBenchTable.h"
#include "XStringGridCore.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int SortRows = 1'000'000;
constexpr int DataCols = 6;

// A fixed shuffle of 0 .. Count - 1.
std::vector<int> Shuffled(int Count) {
    std::vector<int> Order(static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i)
        Order[static_cast<std::size_t>(i)] = i;
    std::uint64_t State = 88172645463325252ULL;
    for (std::size_t i = Order.size() - 1; i > 0; --i) {
        State ^= State << 13;
        State ^= State >> 7;
        State ^= State << 17;
        std::swap(Order[i], Order[State % (i + 1)]);
    }
    return Order;
}

// The sorted column's text of a row for each key kind; the point table's
// other columns follow it.
QString SortText(TColSortType Kind, int Value) {
    switch (Kind) {
    case cstNumber:
        return QString::number(Value * 0.731 - 250'000.0, 'f', 3);
    case cstFiles:
        return QStringLiteral("Scan %1 part %2.tif").arg(Value % 977).arg(Value / 977);
    case cstTextAndNumber:
        return QStringLiteral("%1%2")
            .arg(Value % 3 == 0 ? QStringLiteral("PT") : QStringLiteral("S"))
            .arg(Value);
    default:
        return QStringLiteral("Station %1").arg(Value, 7, 16, QChar(u'0'));
    }
}

std::unique_ptr<TXStringGridCore> FilledGrid(int Rows, TColSortType Kind) {
    auto Grid = std::make_unique<TXStringGridCore>();
    Grid->SetColCount(DataCols + 1);
    Grid->SetNumberingForCol(0);
    Grid->SetRowCount(Rows + 1);
    const std::vector<int> Values = Shuffled(Rows);
    for (int Row = 0; Row < Rows; ++Row) {
        Grid->SetCells(1, Row + 1, SortText(Kind, Values[static_cast<std::size_t>(Row)]));
        for (int Col = 2; Col <= DataCols; ++Col)
            Grid->SetCells(Col, Row + 1, CellText(Row, Col - 1));
    }
    return Grid;
}

void BM_SortTable(benchmark::State& State, TColSortType Kind) {
    double SortSeconds = 1e9;
    double BaselineSeconds = 1e9;
    for (auto _ : State) {
        auto Grid = FilledGrid(SortRows, Kind);
        std::vector<QString> Texts;
        Texts.reserve(SortRows);
        for (int Row = 1; Row <= SortRows; ++Row)
            Texts.push_back(Grid->Cells(1, Row));
        auto Start = Clock::now();
        Grid->SortTable(1, -1, Kind, cstNone, true, true);
        const double Elapsed = Seconds(Start);
        SortSeconds = std::min(SortSeconds, Elapsed);
        State.SetIterationTime(Elapsed);
        benchmark::DoNotOptimize(Grid->Cells(1, 1));
        Start = Clock::now();
        std::stable_sort(Texts.begin(), Texts.end());
        BaselineSeconds = std::min(BaselineSeconds, Seconds(Start));
        benchmark::DoNotOptimize(Texts.front());
    }
    State.counters["sort_s"] = SortSeconds;
    State.counters["stable_sort_s"] = BaselineSeconds;
    State.counters["sort_per_stable_sort"] = SortSeconds / BaselineSeconds;
}

// One operation on a filled table of State.range(0) rows; only it is timed
// (Operation returns its seconds). The counter best_s keeps the best
// iteration, which pays least for fresh memory pages.
void RunOnTable(benchmark::State& State,
                const std::function<double(TXStringGridCore& Grid)>& Operation) {
    const int Rows = static_cast<int>(State.range(0));
    double Best = 1e9;
    for (auto _ : State) {
        auto Grid = FilledGrid(Rows, cstText);
        const double Elapsed = Operation(*Grid);
        Best = std::min(Best, Elapsed);
        State.SetIterationTime(Elapsed);
    }
    State.counters["rows"] = static_cast<double>(Rows);
    State.counters["best_s"] = Best;
}

void BM_CopyTableText(benchmark::State& State) {
    RunOnTable(State, [](TXStringGridCore& Grid) {
        const auto Start = Clock::now();
        const QString Text = Grid.GetTextsFromRect(Grid.GetWhiteRect(), false);
        const double Elapsed = Seconds(Start);
        benchmark::DoNotOptimize(Text.size());
        return Elapsed;
    });
}

void BM_PasteTableText(benchmark::State& State) {
    RunOnTable(State, [](TXStringGridCore& Grid) {
        const QString Text = Grid.GetTextsFromRect(Grid.GetWhiteRect(), false);
        TXStringGridCore Target;
        Target.SetColCount(DataCols + 1);
        Target.SetNumberingForCol(0);
        const auto Start = Clock::now();
        Target.PasteAndSelect(Text, true);
        const double Elapsed = Seconds(Start);
        benchmark::DoNotOptimize(Target.RowCount());
        return Elapsed;
    });
}

void BM_FindTextNowhere(benchmark::State& State) {
    RunOnTable(State, [](TXStringGridCore& Grid) {
        bool Inside = false;
        const auto Start = Clock::now();
        const bool Found = Grid.FindText(QStringLiteral("no such text"), Inside, false, true, true,
                                         true, false, false);
        const double Elapsed = Seconds(Start);
        benchmark::DoNotOptimize(Found);
        return Elapsed;
    });
}

} // namespace

BENCHMARK_CAPTURE(BM_SortTable, Text, cstText)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_SortTable, TextAndNumber, cstTextAndNumber)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_SortTable, Number, cstNumber)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_SortTable, Files, cstFiles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_CopyTableText)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_PasteTableText)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_FindTextNowhere)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Number texts need no fonts, but the grid's numbering column is measured
// with the toolkit's, which need a GUI application (headless here). Freed
// memory stays with the process, so that later iterations do not wait for
// fresh pages.
int main(int argc, char** argv) {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
