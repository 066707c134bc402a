// Painting of the data grid at 1,000,000 rows × 6 columns in a 1280 × 800
// viewport, offscreen into an image: one screen at the top, the middle and
// the end, and the repaint after a page down, a wheel step and a scroll-bar
// jump; beside them the baseline of drawing the same number of texts with
// QPainter into an image.
#include "GridBenchTable.h"
#include "XStringGrid.h"

#include "OffscreenBenchMain.h"
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int RowCount = 1'000'000;
constexpr int ColCount = 6;
// Distinct texts per column; the rows share them, as copies of one string do.
constexpr int Pool = 997;

TXStringGrid& Grid() {
    static std::unique_ptr<TXStringGrid> grid = [] {
        auto made = std::make_unique<TXStringGrid>();
        TXStringGridCore& core = made->Core();
        core.SetColCount(ColCount);
        core.SetRowCount(RowCount + 1);
        core.SetNumberingForCol(0);
        std::vector<QString> texts;
        for (int col = 1; col < ColCount; ++col)
            for (int i = 0; i < Pool; ++i)
                texts.push_back(CellText(i, col));
        for (int row = 1; row <= RowCount; ++row)
            for (int col = 1; col < ColCount; ++col)
                core.SetCells(col, row,
                              texts[static_cast<std::size_t>((col - 1) * Pool + row % Pool)]);
        for (int col = 0; col < ColCount; ++col)
            core.SetColWidths(col, 200);
        made->resize(1280 + made->verticalScrollBar()->sizeHint().width(), 800);
        made->show();
        return made;
    }();
    return *grid;
}

QImage& Frame() {
    static QImage frame(Grid().viewport()->size(), QImage::Format_RGB32);
    return frame;
}

void Paint() {
    Grid().viewport()->render(&Frame());
    benchmark::DoNotOptimize(Frame().constBits());
}

void BM_GridPaintScreen(benchmark::State& state) {
    TXStringGrid& grid = Grid();
    const int top = static_cast<int>(state.range(0));
    grid.SetTopRow(top == 0 ? 1 : top == 1 ? RowCount / 2 : RowCount);
    for (auto _ : state)
        Paint();
    state.counters["visible_rows"] = grid.VisibleRowCount();
}
BENCHMARK(BM_GridPaintScreen)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"top_middle_end"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_GridPageDownRepaint(benchmark::State& state) {
    TXStringGrid& grid = Grid();
    grid.SetTopRow(1);
    grid.MarkSelection(1, 1, 1, 1);
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(&grid, &key);
        Paint();
        if (grid.Core().Row() > RowCount - 100)
            grid.MarkSelection(1, 1, 1, 1);
    }
}
BENCHMARK(BM_GridPageDownRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GridWheelStepRepaint(benchmark::State& state) {
    TXStringGrid& grid = Grid();
    grid.SetTopRow(RowCount / 2);
    grid.MarkSelection(1, RowCount / 2, 1, RowCount / 2);
    const QPoint at(300, 300);
    for (auto _ : state) {
        QWheelEvent wheel{QPointF(at),  QPointF(at),    QPoint(),          QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false};
        QCoreApplication::sendEvent(grid.viewport(), &wheel);
        Paint();
    }
}
BENCHMARK(BM_GridWheelStepRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GridScrollBarJumpRepaint(benchmark::State& state) {
    TXStringGrid& grid = Grid();
    QScrollBar* bar = grid.verticalScrollBar();
    bool toEnd = true;
    for (auto _ : state) {
        bar->setValue(toEnd ? bar->maximum() : 0);
        toEnd = !toEnd;
        Paint();
    }
    state.counters["top_row"] = grid.TopRow();
}
BENCHMARK(BM_GridScrollBarJumpRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: as many texts as a grid screen shows, each drawn in its own
// cell rectangle with a fill and a frame, straight with QPainter.
void BM_BaselineQPainterTexts(benchmark::State& state) {
    TXStringGrid& grid = Grid();
    grid.SetTopRow(1);
    const int rows = grid.VisibleRowCount() + 2;
    const int rowHeight = grid.Core().DefaultRowHeight();
    QImage image(Frame().size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < ColCount; ++col) {
                const QRect cell(col * 201, row * (rowHeight + 1), 200, rowHeight);
                painter.fillRect(cell, Qt::white);
                painter.drawText(cell.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::TextSingleLine,
                                 CellText(row % Pool, col));
                painter.drawRect(cell.adjusted(-1, -1, 0, 0));
            }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["texts"] = rows * ColCount;
}
BENCHMARK(BM_BaselineQPainterTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
