// Throughput of the program's number formatting and parsing (values per
// second): every file, grid and LISP text goes through these functions.
#include "FctStrNumbers.h"
#include "SystemQueries.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Survey-like values: coordinates, levels and small offsets of both signs.
std::vector<double> sampleValues() {
    // The fixed seed repeats the same sample on every run of one build, so timings of separate
    // runs can be compared.
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> magnitude(-6.0, 7.0);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::vector<double> values(4096);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double sign = (i % 3 == 0) ? -1.0 : 1.0;
        // The floored exponent runs from -6 to 6, so sizes spread evenly over decades from 1e-6 to
        // just under 1e7: a magnitude of -5.4 and a mantissa of 2.5 give 2.5e-6.
        values[i] = sign * mantissa(random) * std::pow(10.0, std::floor(magnitude(random)));
    }
    return values;
}

const std::vector<double>& values() {
    // Built on the first call and then shared, so the formatting and parsing runs work from the
    // same numbers.
    static const std::vector<double> sample = sampleValues();
    return sample;
}

template <typename Format> void runFormat(benchmark::State& state, Format format) {
    // The separator and the sample are prepared ahead of the loop, which keeps their cost out of
    // the timing.
    SetPointDecimalSeparator();
    const std::vector<double>& sample = values();
    std::size_t i = 0;
    for (auto _ : state) {
        QString text = format(sample[i]);
        benchmark::DoNotOptimize(text);
        i = (i + 1) % sample.size();
    }
    state.SetItemsProcessed(state.iterations());
}

QStringList textsOf(QString (*format)(double)) {
    QStringList texts;
    for (const double value : values()) {
        texts.append(format(value));
    }
    return texts;
}

// The texts must not be empty, since the index wraps by a remainder of their count.
template <typename Parse>
void runParse(benchmark::State& state, const QStringList& texts, Parse parse) {
    qsizetype i = 0;
    for (auto _ : state) {
        auto value = parse(texts[i]);
        benchmark::DoNotOptimize(value);
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void FixedThreeDecimals(benchmark::State& state) {
    runFormat(state, [](double v) { return FloatToTextFixed(v, 1, 3); });
}

void FixedTrimmed(benchmark::State& state) {
    runFormat(state, [](double v) { return FloatToTextFixed(v, 0, 4); });
}

void General(benchmark::State& state) {
    runFormat(state, FloatToTextGen);
}

void GroupedAuto(benchmark::State& state) {
    runFormat(state, [](double v) { return FloatToTextNumAuto(v, 2, true, false); });
}

void ParseReal(benchmark::State& state) {
    // Static because the library may call a benchmark repeatedly with different iteration counts;
    // the texts are made once, before timing starts.
    static const QStringList texts = textsOf(FloatToTextGen);
    runParse(state, texts, TextToReal);
}

void ParseInteger(benchmark::State& state) {
    // Dividing by 16 keeps values under 625,000 in size, well within int. The cast drops the
    // fraction, so -40.0 becomes "-2" and anything smaller than 16 becomes "0".
    static const QStringList texts =
        textsOf([](double v) { return QString::number(static_cast<int>(v / 16)); });
    runParse(state, texts, TextToInt);
}

} // namespace

BENCHMARK(FixedThreeDecimals);
BENCHMARK(FixedTrimmed);
BENCHMARK(General);
BENCHMARK(GroupedAuto);
BENCHMARK(ParseReal);
BENCHMARK(ParseInteger);

BENCHMARK_MAIN();
