// The grid model with 1,000,000 data rows of six columns and a numbering
// column: loading it from text lines and by RowCount then SetCell, each
// against filling a std::vector<QString> with the same texts in the same
// iteration; then the whole-grid operations on the loaded grid (renumbering,
// deleting every second row when empty, reversing, clearing, one insert and
// one delete at the top). Counters give the seconds of each side, their
// ratio and the process's peak memory. Each side's best iteration counts.
#include "GridBenchTable.h"
#include "XStringGridCore.h"

#include <QGuiApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int DataRows = 1'000'000;
constexpr int DataCols = 6;

double PeakMemoryMB() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return static_cast<double>(Usage.ru_maxrss) / 1024.0;
}

QStringList MakeLines() {
    QStringList Lines;
    Lines.reserve(DataRows);
    for (int Row = 0; Row < DataRows; ++Row) {
        QStringList Fields;
        for (int Col = 0; Col < DataCols; ++Col)
            Fields.append(CellText(Row, Col));
        Lines.append(Fields.join(u';'));
    }
    return Lines;
}

std::unique_ptr<TXStringGridCore> NewGrid() {
    auto Grid = std::make_unique<TXStringGridCore>();
    Grid->SetColCount(DataCols + 1);
    Grid->SetNumberingForCol(0);
    return Grid;
}

// Each iteration fills a new grid (timed as the iteration) and then a vector
// of the same texts; the counters keep each side's best iteration.
void CompareWithVector(benchmark::State& State,
                       const std::function<void(TXStringGridCore&)>& FillGrid,
                       const std::function<void(std::vector<QString>&)>& FillVector) {
    double GridSeconds = 1e9;
    double VectorSeconds = 1e9;
    for (auto _ : State) {
        auto Start = Clock::now();
        {
            auto Grid = NewGrid();
            FillGrid(*Grid);
            const double Elapsed = Seconds(Start);
            GridSeconds = std::min(GridSeconds, Elapsed);
            benchmark::DoNotOptimize(Grid->Cells(3, DataRows));
            State.SetIterationTime(Elapsed);
        }
        Start = Clock::now();
        std::vector<QString> Cells;
        Cells.reserve(static_cast<std::size_t>(DataRows) * DataCols);
        FillVector(Cells);
        VectorSeconds = std::min(VectorSeconds, Seconds(Start));
        benchmark::DoNotOptimize(Cells.back());
    }
    State.counters["grid_s"] = GridSeconds;
    State.counters["vector_s"] = VectorSeconds;
    State.counters["grid_per_vector"] = GridSeconds / VectorSeconds;
    State.counters["peak_memory_MB"] = PeakMemoryMB();
}

void BM_LoadFromStringList(benchmark::State& State) {
    const QStringList Lines = MakeLines();
    CompareWithVector(
        State, [&](TXStringGridCore& Grid) { Grid.LoadFromStringList(Lines, u';', 0); },
        [&](std::vector<QString>& Cells) {
            for (const QString& Line : Lines)
                for (const QStringView Field : QStringView(Line).split(u';'))
                    Cells.push_back(Field.toString());
        });
}

void BM_RowCountThenSetCell(benchmark::State& State) {
    CompareWithVector(
        State,
        [](TXStringGridCore& Grid) {
            Grid.SetRowCount(DataRows + 1);
            for (int Row = 0; Row < DataRows; ++Row)
                for (int Col = 0; Col < DataCols; ++Col)
                    Grid.SetCell(Col + 1, Row + 1, CellText(Row, Col));
        },
        [](std::vector<QString>& Cells) {
            for (int Row = 0; Row < DataRows; ++Row)
                for (int Col = 0; Col < DataCols; ++Col)
                    Cells.push_back(CellText(Row, Col));
        });
}

// One operation on a freshly loaded grid; only the operation is timed.
void RunOnLoadedGrid(benchmark::State& State, bool EverySecondRowEmpty,
                     const std::function<void(TXStringGridCore&)>& Operation) {
    QStringList Lines = MakeLines();
    if (EverySecondRowEmpty)
        for (int Row = 1; Row < DataRows; Row += 2)
            Lines[Row] = QString();
    for (auto _ : State) {
        auto Grid = NewGrid();
        Grid->LoadFromStringList(Lines, u';', 0);
        const auto Start = Clock::now();
        Operation(*Grid);
        State.SetIterationTime(Seconds(Start));
        benchmark::DoNotOptimize(Grid->RowCount());
    }
    State.counters["peak_memory_MB"] = PeakMemoryMB();
}

void BM_RenumColumn(benchmark::State& State) {
    RunOnLoadedGrid(State, false, [](TXStringGridCore& Grid) { Grid.RenumColumn(0); });
}

void BM_DeleteEmptyRows(benchmark::State& State) {
    RunOnLoadedGrid(State, true, [](TXStringGridCore& Grid) { Grid.DeleteEmptyRows(); });
}

void BM_ReverseRows(benchmark::State& State) {
    RunOnLoadedGrid(State, false, [](TXStringGridCore& Grid) { Grid.ReverseRows(); });
}

void BM_ClearAllCells(benchmark::State& State) {
    RunOnLoadedGrid(State, false,
                    [](TXStringGridCore& Grid) { Grid.ClearAllCells(false, false, false, false); });
}

void BM_InsertRowAtTop(benchmark::State& State) {
    RunOnLoadedGrid(State, false, [](TXStringGridCore& Grid) { Grid.InsertRow(1); });
}

void BM_DeleteRowAtTop(benchmark::State& State) {
    RunOnLoadedGrid(State, false, [](TXStringGridCore& Grid) { Grid.DeleteRow(1, false, true); });
}

} // namespace

BENCHMARK(BM_LoadFromStringList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RowCountThenSetCell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RenumColumn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_DeleteEmptyRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_ReverseRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_ClearAllCells)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_InsertRowAtTop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_DeleteRowAtTop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// The numbering column is measured with the toolkit's fonts, which need a GUI
// application (headless here). Freed memory stays with the process, so that
// after the first iteration neither side pays the kernel for fresh pages
// (on a busy virtual machine that alone takes seconds per 100 MB).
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
