// Frames per second of the preview canvas painting a display list of
// 1,000,000 line segments, the whole list fitted into a 1280 × 800 view.
#include "Draw2D.h"
#include "OffscreenBenchMain.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int LineCount = 1'000'000;

// Short segments spread over a 1000 × 600 sheet, as profiles and plans have:
// ground lines, grid ticks and hatches.
void fillLines(TContainer2D& list) {
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> x(0, 1000);
    std::uniform_real_distribution<double> y(0, 600);
    std::uniform_real_distribution<double> step(-5, 5);
    const TColor colours[] = {0x000000, 0x0000C0, 0x006400, 0x808080};
    for (int i = 0; i < LineCount; ++i) {
        const double x1 = x(random);
        const double y1 = y(random);
        list.AddLine(x1, y1, x1 + step(random), y1 + step(random), 0, colours[i / 1000 % 4],
                     psSolid);
    }
}

void BM_PaintFittedMillionLines(benchmark::State& state) {
    TDraw2D canvas;
    canvas.resize(1280, 800);
    canvas.SetColor(0x00FFFFFF);
    fillLines(canvas.Container2D());
    canvas.DoZoomAll(0, 0, 1000, 600);
    QImage frame(canvas.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        canvas.Repaint();
        canvas.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["lines"] = LineCount;
}
BENCHMARK(BM_PaintFittedMillionLines)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
